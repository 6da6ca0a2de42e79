// JPEG pictures: a graphic that keeps the compressed bytes it was given
// (form files and saved files get them back unchanged) and decodes them for
// drawing. Pictures of forms hold them as "TJPEGImage" data.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Graphics.h"

class TJPEGImage : public TGraphic {
  DECLARE_CLASS(TJPEGImage, TGraphic)
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  // Another JPEG image copies its bytes; any other graphic is compressed.
  void Assign(TPersistent* source) override;

  bool Empty() const override;
  Integer Width() const override;
  Integer Height() const override;
  // The size is the picture's own.
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  // Quality (1..100) of pictures compressed from other graphics.
  Integer CompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(Integer v) { FCompressionQuality = v; }
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool v);

  // Streams hold a JPEG file.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  void Draw(TCanvas* canvas, const TRect& rect) override;
  const TImageData* ImageData() const override;
  // The compressed bytes.
  const std::vector<Byte>& Data() const { return FData; }

 protected:
  // Form files: a 32-bit byte count, then the JPEG file.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

 private:
  void Decode();
  std::vector<Byte> FData;
  std::unique_ptr<TImageData> FImage;
  Integer FCompressionQuality = 90;
  bool FGrayscale = false;
};

// Registers TJPEGImage for form files and the jpg/jpeg file extensions.
void RegisterJpegClasses();
