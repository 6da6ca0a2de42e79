// The files of "Save To Binary File" / "Load From Binary File": a data
// set's field definitions and records in a format of ours, binary or XML
// (docs/db-layer.md describes both byte by byte).
#pragma once

#include <vector>

#include "platform/db/ADOTypes.h"
#include "platform/rtl/Variants.h"

class TStream;

struct TDataSetImage {
  struct TDef {
    String Name;
    TFieldType DataType = ftUnknown;
    Integer Size = 0;
    Integer Precision = 0;
    TFieldAttributes Attributes;
  };
  std::vector<TDef> Defs;
  // One value per definition; Null for no value.
  std::vector<std::vector<TVariant>> Rows;
};

void WriteDataSetImage(TStream& stream, const TDataSetImage& image, TPersistFormat format);
// Reads either form (told apart by the first bytes); EDatabaseError for
// anything else or a damaged file.
TDataSetImage ReadDataSetImage(TStream& stream);
