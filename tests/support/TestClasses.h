// Small published classes for the object-model and streaming tests: every
// property kind, a collection, a string list, references and events.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Strings.h"

enum TTestShape { tsCircle, tsSquare, tsTriangle };
enum TTestStyle { tstBold, tstItalic, tstUnderline };
using TTestStyles = TSet<TTestStyle>;

PTypeInfo TypeInfo_TTestShape();
PTypeInfo TypeInfo_TTestStyle();
PTypeInfo TypeInfo_TTestStyles();
PTypeInfo TypeInfo_TTestColor();  // an Integer type with identifier names

class TTestFont : public TPersistent {
  DECLARE_CLASS(TTestFont, TPersistent)
 public:
  Integer Height = -11;
  String FontName = "Tahoma";
  TTestStyles Style;
  void Assign(TPersistent* source) override;
};

class TTestItem : public TCollectionItem {
  DECLARE_CLASS(TTestItem, TCollectionItem)
 public:
  explicit TTestItem(TCollection* c) : TCollectionItem(c) {}
  void Assign(TPersistent* source) override;
  String Caption;
  Integer Width = 50;
};

class TTestWidget : public TComponent {
  DECLARE_CLASS(TTestWidget, TComponent)
 public:
  explicit TTestWidget(TComponent* owner);
  ~TTestWidget() override;

  // Every kind of published value.
  Integer Count = 0;
  Integer Color = 0;  // TTestColor: identifiers "clRed" ...
  bool Visible = true;
  TTestShape Shape = tsCircle;
  TTestStyles Styles;
  Extended Ratio = 0;
  double When = 0;  // TDateTime
  float Scale = 0;  // Single
  Currency Price;
  Int64 Big = 0;
  String Caption;
  WideString WideCaption;
  char16_t Accel = 0;

  TTestFont* Font() const { return FFont; }
  void SetFont(TTestFont* f) { FFont->Assign(f); }
  TCollection* Items() const { return FItems; }
  void SetItems(TCollection* c) { FItems->Assign(c); }
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* s) { FLines->Assign(s); }
  TComponent* Buddy() const { return FBuddy.Get(); }
  void SetBuddy(TComponent* c) { FBuddy.Set(c); }
  // Stored only when not the automatic caption.
  bool IsCaptionStored() const { return Caption != Name(); }

  TNotifyEvent OnClick;

  // The children of a widget are the widgets whose Parent it is.
  TTestWidget* Parent = nullptr;
  std::vector<TTestWidget*> Children;
  void SetParentComponent(TComponent* value) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Parent; }
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void ReadState(TReader& reader) override;

  Integer LoadedCount = 0;
  void Loaded() override;

 private:
  TTestFont* FFont;
  TCollection* FItems;
  TStrings* FLines;
  TComponentRef FBuddy;
};

// A root with published methods and a published field.
class TTestForm : public TComponent {
  DECLARE_CLASS(TTestForm, TComponent)
 public:
  explicit TTestForm(TComponent* owner) : TComponent(owner) {}
  TTestWidget* Widget1 = nullptr;
  Integer Clicks = 0;
  void Widget1Click(TObject* sender) { ++Clicks; }
  void OtherClick(TObject* sender) { Clicks += 10; }
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  TNotifyEvent OnCreate;
};

void RegisterTestClasses();
