// List views: columns, items with their sub-items and the binary item data
// of form files, and the control over native item views in every style.
#include <algorithm>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

// Registers runtime type information for the list view's enums, sets and event signatures, and
// implements the list view's model: columns whose widths stay between MinWidth and MaxWidth, icon
// options, items carrying sub-item strings with parallel image indexes, the item collection with
// its binary Data streaming, and the control itself. Item setters report through
// TListItem::Changed to the collection and then the view, which updates the native row and raises
// OnChange; caption and selection changes ask OnChanging first and may be refused. Changes coming
// back from the native widget enter through the Native* methods, which set fields directly and
// raise events without echoing them to the widget. BeginUpdate and EndUpdate on the items nest,
// and only the outermost EndUpdate sorts and rebuilds the native view, so bulk changes belong
// inside a batch.
DEFINE_TYPEINFO(TypeInfo_TViewStyle, MakeEnumType("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}))
DEFINE_TYPEINFO(TypeInfo_TIconArrangement, MakeEnumType("TIconArrangement", {"iaTop", "iaLeft"}))
DEFINE_TYPEINFO(TypeInfo_TListHotTrackStyle, MakeEnumType("TListHotTrackStyle", {"htHandPoint", "htUnderlineCold", "htUnderlineHot"}))
DEFINE_TYPEINFO(TypeInfo_TListHotTrackStyles, MakeSetType("TListHotTrackStyles", TypeInfo_TListHotTrackStyle))
DEFINE_TYPEINFO(TypeInfo_TItemChange, MakeEnumType("TItemChange", {"ctText", "ctImage", "ctState"}))
DEFINE_TYPEINFO(TypeInfo_TWidth, MakeOrdinalType(tkInteger, "TWidth", otSLong, 0, INT32_MAX))

namespace {
// Parameter descriptions shared by the event signatures below; none carries a pfVar or pfConst
// flag, only the name and type text differ.
const TParamInfo kSender{0, "Sender", "TObject"};
const TParamInfo kItem{0, "Item", "TListItem"};
const TParamInfo kLVSender{0, "Sender", "TCustomListView"};
}  // namespace
DEFINE_TYPEINFO(TypeInfo_TLVNotifyEvent, MakeMethodType("TLVNotifyEvent", {kSender, kItem}))
DEFINE_TYPEINFO(TypeInfo_TLVChangeEvent, MakeMethodType("TLVChangeEvent", {kSender, kItem, {0, "Change", "TItemChange"}}))
DEFINE_TYPEINFO(TypeInfo_TLVChangingEvent,
                MakeMethodType("TLVChangingEvent", {kSender, kItem, {0, "Change", "TItemChange"}, {pfVar, "AllowChange", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TLVColumnClickEvent, MakeMethodType("TLVColumnClickEvent", {kSender, {0, "Column", "TListColumn"}}))
DEFINE_TYPEINFO(TypeInfo_TLVColumnRClickEvent,
                MakeMethodType("TLVColumnRClickEvent", {kSender, {0, "Column", "TListColumn"}, {0, "Point", "TPoint"}}))
DEFINE_TYPEINFO(TypeInfo_TLVCompareEvent,
                MakeMethodType("TLVCompareEvent", {kSender, {0, "Item1", "TListItem"}, {0, "Item2", "TListItem"},
                                                   {0, "Data", "Integer"}, {pfVar, "Compare", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TLVSelectItemEvent, MakeMethodType("TLVSelectItemEvent", {kSender, kItem, {0, "Selected", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TLVCheckedItemEvent, MakeMethodType("TLVCheckedItemEvent", {kSender, kItem}))
DEFINE_TYPEINFO(TypeInfo_TLVEditingEvent, MakeMethodType("TLVEditingEvent", {kSender, kItem, {pfVar, "AllowEdit", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TLVEditedEvent, MakeMethodType("TLVEditedEvent", {kSender, kItem, {pfVar, "S", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TLVInfoTipEvent, MakeMethodType("TLVInfoTipEvent", {kSender, kItem, {pfVar, "InfoTip", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TLVSubItemImageEvent,
                MakeMethodType("TLVSubItemImageEvent", {kSender, kItem, {0, "SubItem", "Integer"}, {pfVar, "ImageIndex", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TLVDrawItemEvent,
                MakeMethodType("TLVDrawItemEvent", {kLVSender, kItem, {0, "Rect", "TRect"}, {0, "State", "TOwnerDrawState"}}))
DEFINE_TYPEINFO(TypeInfo_TLVCustomDrawEvent,
                MakeMethodType("TLVCustomDrawEvent", {kLVSender, {pfConst, "ARect", "TRect"}, {pfVar, "DefaultDraw", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TLVCustomDrawItemEvent,
                MakeMethodType("TLVCustomDrawItemEvent", {kLVSender, kItem, {0, "State", "TCustomDrawState"}, {pfVar, "DefaultDraw", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TLVCustomDrawSubItemEvent,
                MakeMethodType("TLVCustomDrawSubItemEvent", {kLVSender, kItem, {0, "SubItem", "Integer"},
                                                             {0, "State", "TCustomDrawState"}, {pfVar, "DefaultDraw", "Boolean"}}))

namespace {
// Widens each byte through the Windows-1252 table and re-encodes the result as UTF-8, turning
// form-file captions into the String's UTF-8 text.
String AnsiToUtf8(const String& bytes) { return UTF8Encode(Cp1252ToWide(bytes)); }

// Maps UTF-8 text back to single Windows-1252 bytes: code points below 0x80 and from 0xA0 to 0xFF
// keep their value as the byte, e.g. U+00E9 becomes byte 0xE9; any other code point is looked up
// among bytes 0x80 to 0x9F by reverse search of the table, and one with no byte becomes '?'.
String Utf8ToAnsi(const String& text) {
  String out;
  for (char16_t c : UTF8Decode(text)) {
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      out += static_cast<char>(c);
      continue;
    }
    char r = '?';
    // Linear reverse search over the 32 bytes 0x80 to 0x9F; if several bytes map to c, the last
    // match wins.
    for (int b = 0x80; b < 0xA0; ++b)
      if (Cp1252ToUnicode(static_cast<Byte>(b)) == c) r = static_cast<char>(b);
    out += r;
  }
  return out;
}
}  // namespace

// ---- TListColumn ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TListColumn) {
  // Each setter raises Changed(false); Width defaults to 50, ImageIndex to -1 and both width
  // limits to 0.
  b.Prop<&TListColumn::Alignment, &TListColumn::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  b.Prop<&TListColumn::AutoSize, &TListColumn::SetAutoSize>("AutoSize", TypeInfo_Boolean).Default(false);
  b.Prop<&TListColumn::Caption, &TListColumn::SetCaption>("Caption", TypeInfo_String);
  b.Prop<&TListColumn::ImageIndex, &TListColumn::SetImageIndex>("ImageIndex", TypeInfo_TImageIndex).Default(-1);
  b.Prop<&TListColumn::MaxWidth, &TListColumn::SetMaxWidth>("MaxWidth", TypeInfo_TWidth).Default(0);
  b.Prop<&TListColumn::MinWidth, &TListColumn::SetMinWidth>("MinWidth", TypeInfo_TWidth).Default(0);
  b.Prop<&TListColumn::Tag, &TListColumn::SetTag>("Tag", TypeInfo_Integer).Default(0);
  b.Prop<&TListColumn::Width, &TListColumn::SetWidth>("Width", TypeInfo_TWidth).Default(50);
}

// Passes no collection to the base and then joins the given collection through SetCollection.
TListColumn::TListColumn(TCollection* collection) : TCollectionItem(nullptr) { SetCollection(collection); }

// Copies fields directly rather than through the setters, so no min/max clamping runs and only one
// Changed(false) is raised; other sources fall through to the base Assign.
void TListColumn::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TListColumn*>(source)) {
    FAlignment = s->FAlignment;
    FAutoSize = s->FAutoSize;
    FCaption = s->FCaption;
    FImageIndex = s->FImageIndex;
    FMaxWidth = s->FMaxWidth;
    FMinWidth = s->FMinWidth;
    FTag = s->FTag;
    FWidth = s->FWidth;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// Falls back to the base display name when the caption is empty.
String TListColumn::GetDisplayName() const { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }
void TListColumn::SetAlignment(TAlignment v) {
  FAlignment = v;
  Changed(false);
}
void TListColumn::SetAutoSize(bool v) {
  FAutoSize = v;
  Changed(false);
}
void TListColumn::SetCaption(const String& v) {
  FCaption = v;
  Changed(false);
}
void TListColumn::SetImageIndex(TImageIndex v) {
  FImageIndex = v;
  Changed(false);
}
// A MaxWidth of 0 means no upper limit; a positive one pulls a wider Width down, e.g. Width 120
// with SetMaxWidth(100) becomes 100. MinWidth is not rechecked here.
void TListColumn::SetMaxWidth(TWidth v) {
  FMaxWidth = v;
  if (v > 0 && FWidth > v) FWidth = v;
  Changed(false);
}
// Raises Width to the new minimum when it is narrower, e.g. Width 40 with SetMinWidth(60) becomes
// 60.
void TListColumn::SetMinWidth(TWidth v) {
  FMinWidth = v;
  if (FWidth < v) FWidth = v;
  Changed(false);
}
// Clamps to MaxWidth first and MinWidth second, so the minimum wins when they conflict: with
// MinWidth 80 and MaxWidth 60, SetWidth(70) gives 60 and then 80.
void TListColumn::SetWidth(TWidth v) {
  if (FMaxWidth > 0 && v > FMaxWidth) v = FMaxWidth;
  if (v < FMinWidth) v = FMinWidth;
  FWidth = v;
  Changed(false);
}

IMPLEMENT_CLASS(TListColumns) {}
// The collection creates TListColumn items and keeps owner so column changes can reach the list
// view.
TListColumns::TListColumns(TCustomListView* owner) : TCollection(TListColumn::StaticClass()), FOwner(owner) {}
TPersistent* TListColumns::GetOwner() const { return FOwner; }
// Every column change, whichever item caused it, goes to the owner's ColumnsChanged, which only
// touches the native view while a handle exists.
void TListColumns::Update(TCollectionItem*) {
  if (FOwner) FOwner->ColumnsChanged();
}

// ---- TIconOptions -----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TIconOptions) {
  b.Prop<&TIconOptions::Arrangement, &TIconOptions::SetArrangement>("Arrangement", TypeInfo_TIconArrangement).Default(iaTop);
  b.Prop<&TIconOptions::AutoArrange, &TIconOptions::SetAutoArrange>("AutoArrange", TypeInfo_Boolean).Default(false);
  b.Prop<&TIconOptions::WrapText, &TIconOptions::SetWrapText>("WrapText", TypeInfo_Boolean).Default(true);
}

// Copies all three options and raises one Changed, so the native settings are synced once.
void TIconOptions::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TIconOptions*>(source)) {
    FArrangement = s->FArrangement;
    FAutoArrange = s->FAutoArrange;
    FWrapText = s->FWrapText;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}
TPersistent* TIconOptions::GetOwner() const { return FOwner; }
// Icon options only resync the native settings; the item rows are not rebuilt.
void TIconOptions::Changed() {
  if (FOwner) FOwner->UpdateNative();
}
void TIconOptions::SetArrangement(TIconArrangement v) {
  FArrangement = v;
  Changed();
}
void TIconOptions::SetAutoArrange(bool v) {
  FAutoArrange = v;
  Changed();
}
void TIconOptions::SetWrapText(bool v) {
  FWrapText = v;
  Changed();
}

// ---- TSubItems, TListItem -----------------------------------------------------------------------------------
IMPLEMENT_CLASS(TSubItems) {}

// Reads are forgiving: an index outside the image vector, including a sub-item whose image was
// never set, yields -1.
Integer TSubItems::ImageIndex(Integer index) const {
  return index >= 0 && index < static_cast<Integer>(FImages.size()) ? FImages[static_cast<std::size_t>(index)] : -1;
}

// Writes are strict: index must address an existing sub-item string or EListError is thrown. The
// image vector is padded with -1 up to the string count before storing, and the owning item
// reports ctImage.
void TSubItems::SetImageIndex(Integer index, Integer image) {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  if (FImages.size() < static_cast<std::size_t>(Count())) FImages.resize(static_cast<std::size_t>(Count()), -1);
  FImages[static_cast<std::size_t>(index)] = image;
  if (FOwner) FOwner->Changed(ctImage);
}

// Keeps FImages as long as the string list, padding new entries with -1 or cutting entries past
// the end, and reports ctText to the item only when no BeginUpdate batch is open on the sub-items.
void TSubItems::Changed() {
  TStringList::Changed();
  FImages.resize(static_cast<std::size_t>(Count()), -1);
  if (FOwner && UpdateCount() == 0) FOwner->Changed(ctText);
}

IMPLEMENT_CLASS(TListItem) {}

// Each item owns its sub-item list, which points back to the item so sub-item edits raise item
// changes.
TListItem::TListItem(TListItems* owner) : FOwner(owner) { FSubItems = std::make_unique<TSubItems>(this); }

// Detaches the sub-items from this item before freeing them, so a change notice raised while they
// are torn down finds no owner instead of a half-destroyed item.
TListItem::~TListItem() {
  FSubItems->FOwner = nullptr;
  FSubItems.reset();
}

// Copies content fields but not the selected, cut or drop-target flags. Sub-item image indexes are
// copied after the strings, so the vector matches the source whatever TSubItems::Changed left in
// it; one ctText change follows.
void TListItem::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TListItem*>(source)) {
    FCaption = s->FCaption;
    FData = s->FData;
    FImageIndex = s->FImageIndex;
    FIndent = s->FIndent;
    FOverlayIndex = s->FOverlayIndex;
    FStateIndex = s->FStateIndex;
    FChecked = s->FChecked;
    FSubItems->Assign(s->FSubItems.get());
    FSubItems->FImages = s->FSubItems->FImages;
    Changed(ctText);
    return;
  }
  TPersistent::Assign(source);
}

// The view is reached through the owning collection; a detached item has none, and every view-side
// call below is then skipped.
TCustomListView* TListItem::ListView() const { return FOwner ? FOwner->Owner() : nullptr; }

// Notifies the collection first, then the view, which updates the native row and raises OnChange;
// a detached item raises nothing.
void TListItem::Changed(TItemChange change) {
  if (!FOwner) return;
  FOwner->ItemChanged();
  if (TCustomListView* lv = ListView()) lv->ItemChanged(this, change);
}

// Equal text is ignored, and OnChanging can veto through CanChange, leaving the old caption. When
// SortType sorts by text (stText or stBoth) the whole list is resorted and the native rows
// rebuilt.
void TListItem::SetCaption(const String& v) {
  if (FCaption == v) return;
  TCustomListView* lv = ListView();
  if (lv && !lv->CanChange(this, ctText)) return;
  FCaption = v;
  Changed(ctText);
  if (lv && (lv->SortType() == stText || lv->SortType() == stBoth)) lv->AlphaSort();
}
// Consults no OnChanging and raises no OnItemChecked; that event comes only from NativeChecked.
void TListItem::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  Changed(ctState);
}
// Unlike the checked state, cut and drop-target changes are reported even when the value is
// unchanged.
void TListItem::SetCut(bool v) {
  FCut = v;
  Changed(ctState);
}
void TListItem::SetDropTarget(bool v) {
  FDropTarget = v;
  Changed(ctState);
}
// Focus is held by the view, not the item: an item is focused only when it is the view's focused
// item.
bool TListItem::Focused() const {
  TCustomListView* lv = ListView();
  return lv && lv->ItemFocused() == this;
}
// Clearing focus on any item clears the view's focus, even when another item held it.
void TListItem::SetFocused(bool v) {
  if (TCustomListView* lv = ListView()) lv->SetItemFocused(v ? this : nullptr);
}
// Image, indent, overlay and state index changes all report ctImage, with no range checks.
void TListItem::SetImageIndex(TImageIndex v) {
  FImageIndex = v;
  Changed(ctImage);
}
void TListItem::SetIndent(Integer v) {
  FIndent = v;
  Changed(ctImage);
}
void TListItem::SetOverlayIndex(Integer v) {
  FOverlayIndex = v;
  Changed(ctImage);
}
void TListItem::SetStateIndex(Integer v) {
  FStateIndex = v;
  Changed(ctImage);
}

// In single-select mode, selecting an item first deselects every other selected one by setting its
// flag directly, so those deselections skip OnChanging but still raise OnChange and
// OnSelectItem(false) before this item's own events.
void TListItem::SetSelected(bool v) {
  if (FSelected == v) return;
  TCustomListView* lv = ListView();
  if (lv && !lv->CanChange(this, ctState)) return;
  if (v && lv && !lv->MultiSelect())
    for (TListItem* other : FOwner->FItems)
      if (other != this && other->FSelected) {
        other->FSelected = false;
        lv->ItemChanged(other, ctState);
        lv->DoSelectItem(other, false);
      }
  // A detached item only flips its flag.
  FSelected = v;
  if (lv) {
    // Selecting makes the item the focused one through the field, without moving the native
    // current item; deselecting leaves focus where it was.
    if (v) lv->FFocused = this;
    lv->ItemChanged(this, ctState);
    lv->DoSelectItem(this, v);
  }
}

// Linear search of the collection, so the cost grows with the item count; -1 when detached.
Integer TListItem::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

// Frees this item, so the caller must not touch it afterwards.
void TListItem::Delete() {
  if (FOwner) FOwner->Delete(Index());
}

// Returns false when there is no view, the view is ReadOnly, OnEditing refuses, or there is no
// native handle or the native editor does not start.
bool TListItem::EditCaption() {
  TCustomListView* lv = ListView();
  if (!lv || lv->ReadOnly()) return false;
  bool allow = true;
  lv->OnEditing(lv, this, allow);
  if (!allow) return false;
  // FEditing is set before the native editor opens so a result arriving through NativeEdited finds
  // it, and it is cleared again when the editor did not start.
  lv->FEditing = this;
  if (lv->HandleAllocated() && nat::ListEditItem(lv, this)) return true;
  lv->FEditing = nullptr;
  return false;
}

// Acts only when this item is the one being edited and the native view exists.
void TListItem::CancelEdit() {
  TCustomListView* lv = ListView();
  if (lv && lv->FEditing == this && lv->HandleAllocated()) nat::ListEndEdit(lv, true);
}

// The bool argument is not used; the native view scrolls to the item.
void TListItem::MakeVisible(bool) {
  TCustomListView* lv = ListView();
  if (lv && lv->HandleAllocated()) nat::ListScrollTo(lv, this);
}

// Returns an empty rectangle when the item is detached or the view has no handle.
TRect TListItem::DisplayRect() const {
  TCustomListView* lv = ListView();
  if (!lv || !lv->HandleAllocated()) return {};
  return nat::ListItemRect(lv, const_cast<TListItem*>(this));
}

// Forces a ctText notice, which refreshes the native row and raises OnChange.
void TListItem::Update() { Changed(ctText); }

// ---- TListItems ---------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TListItems) {}

TListItems::TListItems(TCustomListView* owner) : FOwner(owner) {}

// Items are detached before deletion, so no OnDeletion fires and nothing calls back into the view.
TListItems::~TListItems() {
  for (TListItem* i : FItems) {
    i->FOwner = nullptr;
    delete i;
  }
}

TPersistent* TListItems::GetOwner() const { return FOwner; }

// Bounds-checked: any index outside 0..Count-1 throws EListError.
TListItem* TListItems::Item(Integer index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

Integer TListItems::IndexOf(const TListItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Creates an item when none is given and adopts a given one. An index outside 0..Count, such as
// -1, appends. Marks the binary data dirty so WriteData regenerates it, then lets the view raise
// OnInsert and show the item.
TListItem* TListItems::AddItem(TListItem* item, Integer index) {
  if (!item) item = new TListItem(this);
  item->FOwner = this;
  if (index < 0 || index > Count()) index = Count();
  FItems.insert(FItems.begin() + index, item);
  FDataDirty = true;
  if (FOwner) FOwner->ItemAdded(item);
  return item;
}

TListItem* TListItems::Add() { return AddItem(nullptr, -1); }
TListItem* TListItems::Insert(Integer index) { return AddItem(nullptr, index); }

// The view is told before the item leaves the vector, so OnDeletion and the native view still see
// it in place; the item is then detached and freed.
void TListItems::Delete(Integer index) {
  TListItem* item = Item(index);
  if (FOwner) FOwner->ItemDeleting(item);
  FItems.erase(FItems.begin() + index);
  FDataDirty = true;
  item->FOwner = nullptr;
  delete item;
}

// Deletes from the end so no erase shifts the remaining pointers, inside one batch so the native
// view is rebuilt once at the end rather than per item.
void TListItems::Clear() {
  BeginUpdate();
  while (!FItems.empty()) Delete(Count() - 1);
  EndUpdate();
}

// Batches nest; each BeginUpdate needs a matching EndUpdate.
void TListItems::BeginUpdate() { ++FUpdateCount; }

// Only the outermost EndUpdate sorts (when SortType is set) and rebuilds the native view; a call
// at count 0 does nothing.
void TListItems::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner) {
    if (FOwner->SortType() != stNone) FOwner->SortItems();
    FOwner->RebuildNative();
  }
}

// Copies every item through TListItem::Assign inside a batch, so the view is sorted and rebuilt
// once after all items exist.
void TListItems::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TListItems*>(source)) {
    BeginUpdate();
    Clear();
    for (TListItem* i : s->FItems) Add()->Assign(i);
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// Streams the items as one binary property named Data through ReadData and WriteData; the last
// argument tells the filer there is data to write only when the list has items.
void TListItems::DefineProperties(TFiler* filer) {
  TPersistent::DefineProperties(filer);
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, Count() > 0);
}

// "Data": a header of the block size and the item count, then per item its
// image, state and overlay indexes, the sub-item count, the data pointer,
// the caption and the sub-item texts as length-prefixed Windows-1252
// strings, and one image index per sub-item. The size counts a full caption
// record more per item than the items take, as the platform's writer does;
// the bytes past the items are zero.
void TListItems::ReadData(TStream& stream) {
  // Reads everything left in the stream into memory; all offsets below count from its start.
  std::vector<Byte> buf(static_cast<std::size_t>(stream.Size() - stream.Position()));
  if (!buf.empty()) stream.ReadBuffer(buf.data(), static_cast<Int64>(buf.size()));
  // A field that would run past the buffer end throws EReadError.
  auto need = [&](std::size_t pos, std::size_t n) {
    if (pos + n > buf.size()) throw EReadError("Invalid list item data");
  };
  // Little-endian 32-bit signed value at pos; the top byte is widened to unsigned before shifting,
  // so a byte of 0x80 or more does not shift into the int's sign bit.
  auto getInt = [&](std::size_t pos) {
    need(pos, 4);
    return static_cast<Integer>(buf[pos] | (buf[pos + 1] << 8) | (buf[pos + 2] << 16) | (static_cast<std::uint32_t>(buf[pos + 3]) << 24));
  };
  // One length byte, then that many Windows-1252 bytes converted to UTF-8; pos advances past both.
  auto getStr = [&](std::size_t& pos) {
    need(pos, 1);
    std::size_t len = buf[pos];
    need(pos + 1, len);
    String s(reinterpret_cast<const char*>(buf.data()) + pos + 1, len);
    pos += 1 + len;
    return AnsiToUtf8(s);
  };
  // The block size at offset 0 is not read; only the item count at offset 4 drives parsing, so the
  // zero padding at the end is never looked at.
  Integer count = getInt(4);
  if (count < 0) throw EReadError("Invalid list item data");
  // The batch holds back native updates and sorting until all items are read; Clear first drops
  // existing items.
  BeginUpdate();
  Clear();
  std::size_t pos = 8;
  for (Integer i = 0; i < count; ++i) {
    TListItem* item = Add();
    // Each item record starts with five 32-bit fields at pos through pos+16, 20 bytes before its
    // caption; an item captioned "Ab" with no sub-items takes 20 + 1 + 2 = 23 bytes.
    item->FImageIndex = getInt(pos);
    item->FStateIndex = getInt(pos + 4);
    item->FOverlayIndex = getInt(pos + 8);
    Integer subCount = getInt(pos + 12);
    // The data field holds 32 bits, zero-extended into the pointer.
    item->FData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(getInt(pos + 16))));
    if (subCount < 0) throw EReadError("Invalid list item data");
    pos += 20;
    item->FCaption = getStr(pos);
    // Sub-item strings are added in a batch so no per-string change notices reach the item.
    item->FSubItems->BeginUpdate();
    for (Integer j = 0; j < subCount; ++j) item->FSubItems->Add(getStr(pos));
    item->FSubItems->EndUpdate();
    // Image indexes follow all sub-item strings, one 32-bit value each in sub-item order.
    item->FSubItems->FImages.assign(static_cast<std::size_t>(subCount), -1);
    for (Integer j = 0; j < subCount; ++j) {
      item->FSubItems->FImages[static_cast<std::size_t>(j)] = getInt(pos);
      pos += 4;
    }
  }
  // Add set FDataDirty for every item, so the flag is cleared only after the batch; the raw bytes
  // are kept for WriteData.
  EndUpdate();
  FReadData = std::move(buf);
  FDataDirty = false;
}

// While no item has been added or removed since the last read, the kept bytes are written back
// unchanged.
void TListItems::WriteData(TStream& stream) const {
  if (!FDataDirty && !FReadData.empty()) {
    stream.WriteBuffer(FReadData.data(), static_cast<Int64>(FReadData.size()));
    return;
  }
  std::vector<Byte> items;
  // Both writers append record bytes, which later follow the 8-byte header.
  auto putInt = [&](Integer v) {
    for (int k = 0; k < 4; ++k) items.push_back(static_cast<Byte>(static_cast<std::uint32_t>(v) >> (8 * k)));
  };
  // Converts to Windows-1252 and cuts at 255 bytes, since the length is a single byte; returns the
  // stored length.
  auto putStr = [&](const String& s) {
    String a = Utf8ToAnsi(s);
    if (a.size() > 255) a.resize(255);
    items.push_back(static_cast<Byte>(a.size()));
    items.insert(items.end(), a.begin(), a.end());
    return static_cast<Integer>(a.size());
  };
  // Starts from the 8 header bytes plus 276 bytes.
  Integer size = 8 + 276;
  for (const TListItem* item : FItems) {
    Integer sub = item->FSubItems->Count();
    putInt(item->FImageIndex);
    putInt(item->FStateIndex);
    putInt(item->FOverlayIndex);
    putInt(sub);
    // Only the low 32 bits of the data pointer are stored.
    putInt(static_cast<Integer>(reinterpret_cast<std::uintptr_t>(item->FData)));
    // l totals the caption's length byte and text plus each sub-item's length byte, text and image
    // index, so the record takes 20 + l bytes while size grows by 21 + l. With one item "Ab" and
    // no sub-items, l = 3 and size = 284 + 24 = 308, of which 8 + 23 = 31 bytes carry data and 277
    // are zero.
    Integer l = putStr(item->FCaption) + 1;
    for (Integer j = 0; j < sub; ++j) l += putStr(item->FSubItems->Strings(j)) + 1 + 4;
    for (Integer j = 0; j < sub; ++j) putInt(item->FSubItems->ImageIndex(j));
    size += 276 - 255 + l;
  }
  std::vector<Byte> out;
  // Header: block size, then item count, each little-endian.
  for (Integer v : {size, Count()})
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<Byte>(static_cast<std::uint32_t>(v) >> (8 * k)));
  out.insert(out.end(), items.begin(), items.end());
  // Zero-pads the block up to the computed size.
  out.resize(static_cast<std::size_t>(size), 0);
  stream.WriteBuffer(out.data(), static_cast<Int64>(out.size()));
}

// ---- TCustomListView ---------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TCustomListView) {}

// Event entries use the same member for reading and writing.
IMPLEMENT_CLASS(TListView) {
  using namespace stddescribe;
  TPublisher<TListView> p(b);
  p.Action();
  p.Align();
  b.Prop<&TCustomListView::AllocBy, &TCustomListView::SetAllocBy>("AllocBy", TypeInfo_Integer).Default(0);
  p.Anchors();
  Bevels(b, {"BevelEdges", "BevelInner", "BevelOuter", "BevelKind", "BevelWidth"});
  p.BiDiMode();
  b.Prop<&TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  p.BorderWidth();
  b.Prop<&TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes>("Checkboxes", TypeInfo_Boolean).Default(false);
  p.Color(clWindow);
  b.Prop<&TCustomListView::Columns, &TCustomListView::SetColumns>("Columns", ClassTypeInfo<TListColumns>);
  b.Prop<&TCustomListView::ColumnClick, &TCustomListView::SetColumnClick>("ColumnClick", TypeInfo_Boolean).Default(true);
  p.Constraints();
  p.Ctl3D();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TCustomListView::FlatScrollBars, &TCustomListView::SetFlatScrollBars>("FlatScrollBars", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::FullDrag, &TCustomListView::SetFullDrag>("FullDrag", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::GridLines, &TCustomListView::SetGridLines>("GridLines", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::HideSelection, &TCustomListView::SetHideSelection>("HideSelection", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomListView::HotTrack, &TCustomListView::SetHotTrack>("HotTrack", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::HotTrackStyles, &TCustomListView::SetHotTrackStyles>("HotTrackStyles", TypeInfo_TListHotTrackStyles)
      .Default(TListHotTrackStyles{});
  b.Prop<&TCustomListView::HoverTime, &TCustomListView::SetHoverTime>("HoverTime", TypeInfo_Integer).Default(-1);
  b.Prop<&TCustomListView::IconOptions, &TCustomListView::SetIconOptions>("IconOptions", ClassTypeInfo<TIconOptions>);
  b.Prop<&TCustomListView::Items, &TCustomListView::SetItems>("Items", ClassTypeInfo<TListItems>);
  b.Prop<&TCustomListView::LargeImages, &TCustomListView::SetLargeImages>("LargeImages", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect>("MultiSelect", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::OwnerData, &TCustomListView::SetOwnerData>("OwnerData", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::OwnerDraw, &TCustomListView::SetOwnerDraw>("OwnerDraw", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::ReadOnly, &TCustomListView::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListView::RowSelect, &TCustomListView::SetRowSelect>("RowSelect", TypeInfo_Boolean).Default(false);
  p.ParentBiDiMode();
  p.ParentColor(false);
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders>("ShowColumnHeaders", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomListView::ShowWorkAreas, &TCustomListView::SetShowWorkAreas>("ShowWorkAreas", TypeInfo_Boolean).Default(false);
  p.ShowHint();
  b.Prop<&TCustomListView::SmallImages, &TCustomListView::SetSmallImages>("SmallImages", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TCustomListView::SortType, &TCustomListView::SetSortType>("SortType", TypeInfo_TSortType).Default(stNone);
  b.Prop<&TCustomListView::StateImages, &TCustomListView::SetStateImages>("StateImages", ClassTypeInfo<TCustomImageList>);
  p.TabOrder();
  p.TabStop(true);
  b.Prop<&TCustomListView::ViewStyle, &TCustomListView::SetViewStyle>("ViewStyle", TypeInfo_TViewStyle).Default(vsIcon);
  p.Visible();
  b.Prop<&TCustomListView::OnChange, &TCustomListView::OnChange>("OnChange", TypeInfo_TLVChangeEvent);
  b.Prop<&TCustomListView::OnChanging, &TCustomListView::OnChanging>("OnChanging", TypeInfo_TLVChangingEvent);
  p.OnClick();
  b.Prop<&TCustomListView::OnColumnClick, &TCustomListView::OnColumnClick>("OnColumnClick", TypeInfo_TLVColumnClickEvent);
  b.Prop<&TCustomListView::OnColumnDragged, &TCustomListView::OnColumnDragged>("OnColumnDragged", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomListView::OnColumnRightClick, &TCustomListView::OnColumnRightClick>("OnColumnRightClick", TypeInfo_TLVColumnRClickEvent);
  b.Prop<&TCustomListView::OnCompare, &TCustomListView::OnCompare>("OnCompare", TypeInfo_TLVCompareEvent);
  p.OnContextPopup();
  b.Prop<&TCustomListView::OnCustomDraw, &TCustomListView::OnCustomDraw>("OnCustomDraw", TypeInfo_TLVCustomDrawEvent);
  b.Prop<&TCustomListView::OnCustomDrawItem, &TCustomListView::OnCustomDrawItem>("OnCustomDrawItem", TypeInfo_TLVCustomDrawItemEvent);
  b.Prop<&TCustomListView::OnCustomDrawSubItem, &TCustomListView::OnCustomDrawSubItem>("OnCustomDrawSubItem", TypeInfo_TLVCustomDrawSubItemEvent);
  b.Prop<&TCustomListView::OnData, &TCustomListView::OnData>("OnData", TypeInfo_TLVNotifyEvent);
  p.OnDblClick();
  b.Prop<&TCustomListView::OnDeletion, &TCustomListView::OnDeletion>("OnDeletion", TypeInfo_TLVNotifyEvent);
  b.Prop<&TCustomListView::OnDrawItem, &TCustomListView::OnDrawItem>("OnDrawItem", TypeInfo_TLVDrawItemEvent);
  b.Prop<&TCustomListView::OnEdited, &TCustomListView::OnEdited>("OnEdited", TypeInfo_TLVEditedEvent);
  b.Prop<&TCustomListView::OnEditing, &TCustomListView::OnEditing>("OnEditing", TypeInfo_TLVEditingEvent);
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  b.Prop<&TCustomListView::OnGetImageIndex, &TCustomListView::OnGetImageIndex>("OnGetImageIndex", TypeInfo_TLVNotifyEvent);
  b.Prop<&TCustomListView::OnGetSubItemImage, &TCustomListView::OnGetSubItemImage>("OnGetSubItemImage", TypeInfo_TLVSubItemImageEvent);
  p.DragEvents();
  b.Prop<&TCustomListView::OnInfoTip, &TCustomListView::OnInfoTip>("OnInfoTip", TypeInfo_TLVInfoTipEvent);
  b.Prop<&TCustomListView::OnInsert, &TCustomListView::OnInsert>("OnInsert", TypeInfo_TLVNotifyEvent);
  p.KeyEvents();
  p.MouseEvents();
  p.OnResize();
  b.Prop<&TCustomListView::OnSelectItem, &TCustomListView::OnSelectItem>("OnSelectItem", TypeInfo_TLVSelectItemEvent);
  b.Prop<&TCustomListView::OnItemChecked, &TCustomListView::OnItemChecked>("OnItemChecked", TypeInfo_TLVCheckedItemEvent);
  p.OnStartDrag();
}

// Each image-list link rebuilds the native rows whenever its list changes.
TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      FLargeImages(this, [this] { RebuildNative(); }),
      FSmallImages(this, [this] { RebuildNative(); }),
      FStateImages(this, [this] { RebuildNative(); }) {
  // Columns, items and icon options all point back to this view, which receives their change
  // notices.
  FColumns = std::make_unique<TListColumns>(this);
  FItems = std::make_unique<TListItems>(this);
  FIconOptions = std::make_unique<TIconOptions>(this);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csReflector};
  FWidth = 250;
  FHeight = 150;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // The brush is given the same window colour so background painting matches Color.
  FBrush->SetColor(FColor);
}

// The native window goes first, while the items still exist, so native teardown never reaches
// freed items; freeing the items afterwards detaches them and fires no OnDeletion.
TCustomListView::~TCustomListView() {
  Destroying();
  DestroyHandle();
  FFocused = nullptr;
  FEditing = nullptr;
  FItems.reset();
  FColumns.reset();
}

void TCustomListView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Native classes are registered before their name is handed to window creation.
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kListViewClass;
}

// Once the window exists, settings are pushed to it and then the rows are built.
void TCustomListView::CreateWndFinished() {
  UpdateNative();
  nat::ListRebuild(this);
}

// The native in-place editor goes away with the window, so no item stays marked as editing.
void TCustomListView::DestroyWnd() {
  FEditing = nullptr;
  TWinControl::DestroyWnd();
}

void TCustomListView::UpdateNative() {
  if (HandleAllocated()) nat::SyncWidget(this);
}

// Rebuilds are skipped while an item batch is open; the outermost EndUpdate rebuilds instead.
void TCustomListView::RebuildNative() {
  if (HandleAllocated() && FItems && FItems->UpdateCount() == 0) nat::ListRebuild(this);
}

void TCustomListView::ColumnsChanged() {
  if (HandleAllocated()) nat::ListColumnsChanged(this);
}

void TCustomListView::SetBorderStyle(TBorderStyle v) {
  FBorderStyle = v;
  UpdateNative();
}
// Unlike the other style setters here, Checkboxes triggers a full row rebuild rather than a
// settings sync.
void TCustomListView::SetCheckboxes(bool v) {
  FCheckboxes = v;
  RebuildNative();
}
void TCustomListView::SetColumnClick(bool v) {
  FColumnClick = v;
  UpdateNative();
}
void TCustomListView::SetGridLines(bool v) {
  FGridLines = v;
  UpdateNative();
}
void TCustomListView::SetHideSelection(bool v) {
  FHideSelection = v;
  UpdateNative();
}
void TCustomListView::SetHotTrack(bool v) {
  FHotTrack = v;
  UpdateNative();
}
void TCustomListView::SetMultiSelect(bool v) {
  FMultiSelect = v;
  UpdateNative();
}
void TCustomListView::SetRowSelect(bool v) {
  FRowSelect = v;
  UpdateNative();
}
void TCustomListView::SetShowColumnHeaders(bool v) {
  FShowColumnHeaders = v;
  UpdateNative();
}
// Setting stNone keeps the current order; while loading, sorting waits for Loaded.
void TCustomListView::SetSortType(TSortType v) {
  if (FSortType == v) return;
  FSortType = v;
  if (v != stNone && !IsLoading()) AlphaSort();
}

// The report style and the icon styles have widgets of their own.
void TCustomListView::SetViewStyle(TViewStyle v) {
  // Moving between the report style and any other style recreates the window; among the three
  // non-report styles only settings are synced and rows rebuilt. Without a handle only the field
  // changes.
  if (FViewStyle == v) return;
  bool report = FViewStyle == vsReport, nowReport = v == vsReport;
  FViewStyle = v;
  if (HandleAllocated()) {
    if (report != nowReport)
      RecreateWnd();
    else {
      UpdateNative();
      nat::ListRebuild(this);
    }
  }
}

// Sorts once after streaming ends, since SetSortType does not sort while loading.
void TCustomListView::Loaded() {
  TWinControl::Loaded();
  if (FSortType != stNone) SortItems();
}

// While the view copies state from the native widget or loads from a stream, every change is
// allowed without asking OnChanging.
bool TCustomListView::CanChange(TListItem* item, TItemChange change) {
  if (FSyncing || IsLoading()) return true;
  bool allow = true;
  OnChanging(this, item, change, allow);
  return allow;
}

// OnInsert fires first. With a handle and no open batch, a sorted view resorts and rebuilds all
// rows since the new item may belong anywhere, while an unsorted one inserts just that row.
void TCustomListView::ItemAdded(TListItem* item) {
  OnInsert(this, item);
  if (HandleAllocated() && FItems->UpdateCount() == 0) {
    if (FSortType != stNone) {
      SortItems();
      nat::ListRebuild(this);
    } else {
      nat::ListItemAdded(this, item);
    }
  }
}

// OnDeletion is skipped while the view is being destroyed. Focus and edit pointers are dropped so
// they don't dangle once the item is freed.
void TCustomListView::ItemDeleting(TListItem* item) {
  if (!IsDestroying()) OnDeletion(this, item);
  if (item == FFocused) FFocused = nullptr;
  if (item == FEditing) FEditing = nullptr;
  if (HandleAllocated() && FItems->UpdateCount() == 0 && !IsDestroying()) nat::ListItemDeleting(this, item);
}

// The native row is left alone during a batch, which ends in a rebuild, and while syncing from the
// native widget; OnChange is suppressed during loading and syncing.
void TCustomListView::ItemChanged(TListItem* item, TItemChange change) {
  if (HandleAllocated() && FItems->UpdateCount() == 0 && !FSyncing) nat::ListItemChanged(this, item);
  if (!IsLoading() && !FSyncing) OnChange(this, item, change);
}

// OnSelectItem is suppressed while loading.
void TCustomListView::DoSelectItem(TListItem* item, bool selected) {
  if (!IsLoading()) OnSelectItem(this, item, selected);
}

// Returns the first selected item in list order, or null.
TListItem* TCustomListView::Selected() const {
  if (!FItems) return nullptr;
  for (TListItem* i : FItems->FItems)
    if (i->FSelected) return i;
  return nullptr;
}

// Clearing raises deselect events for each selected item before the new one is selected and
// focused; null only clears.
void TCustomListView::SetSelected(TListItem* v) {
  ClearSelection();
  if (v) {
    v->SetSelected(true);
    SetItemFocused(v);
  }
}

// During a native sync the native current item is not set back.
void TCustomListView::SetItemFocused(TListItem* v) {
  FFocused = v;
  if (HandleAllocated() && !FSyncing) nat::ListSetCurrent(this, v);
}

Integer TCustomListView::ItemIndex() const {
  TListItem* s = Selected();
  return s ? s->Index() : -1;
}

// An index out of range, such as -1, only clears the selection.
void TCustomListView::SetItemIndex(Integer v) {
  SetSelected(v >= 0 && v < FItems->Count() ? FItems->Item(v) : nullptr);
}

Integer TCustomListView::SelCount() const {
  Integer n = 0;
  for (TListItem* i : FItems->FItems)
    if (i->FSelected) ++n;
  return n;
}

// Goes through SetSelected, so OnChanging can veto each deselection and leave that item selected.
void TCustomListView::ClearSelection() {
  for (TListItem* i : FItems->FItems)
    if (i->FSelected) i->SetSelected(false);
}

// Does nothing in single-select mode; already selected items return early from SetSelected, so
// only newly selected ones raise events.
void TCustomListView::SelectAll() {
  if (!FMultiSelect) return;
  for (TListItem* i : FItems->FItems) i->SetSelected(true);
}

// Hit-testing needs the native view; without a handle no item is found.
TListItem* TCustomListView::GetItemAt(Integer x, Integer y) const {
  if (!HandleAllocated()) return nullptr;
  return nat::ListItemAt(const_cast<TCustomListView*>(this), {x, y});
}

// Scans forward from startIndex clamped into the list; without inclusive the start item is skipped
// at first, and wrap continues from index 0. For n = 5, start 3, inclusive false, wrap true, the
// indexes tried are 4, 0, 1, 2, 3. Partial compares the caption prefix of value's length, ignoring
// case.
TListItem* TCustomListView::FindCaption(Integer startIndex, const String& value, bool partial, bool inclusive,
                                        bool wrap) const {
  Integer n = FItems->Count();
  if (n == 0) return nullptr;
  Integer start = std::clamp(startIndex, 0, n - 1);
  for (Integer k = inclusive ? 0 : 1; k <= n; ++k) {
    Integer i = start + k;
    // Without wrap the search stops at the end of the list.
    if (i >= n) {
      if (!wrap) return nullptr;
      i -= n;
    }
    const String& c = FItems->Item(i)->Caption();
    if (partial ? AnsiCompareText(c.substr(0, value.size()), value) == 0 : AnsiSameText(c, value)) return FItems->Item(i);
  }
  return nullptr;
}

// OnCompare decides only for stData or stBoth and only when assigned, always with Data 0;
// otherwise captions are compared ignoring case, so stData without a handler sorts by caption.
Integer TCustomListView::CompareItems(TListItem* a, TListItem* b) {
  if ((FSortType == stData || FSortType == stBoth) && OnCompare.Assigned()) {
    Integer c = 0;
    OnCompare(this, a, b, 0, c);
    return c;
  }
  return AnsiCompareText(a->Caption(), b->Caption());
}

// A stable sort keeps items that compare equal in their current order. Only the item vector is
// reordered; callers rebuild the native view.
void TCustomListView::SortItems() {
  auto& list = FItems->FItems;
  std::stable_sort(list.begin(), list.end(), [this](TListItem* a, TListItem* b) { return CompareItems(a, b) < 0; });
}

// Always reports success.
bool TCustomListView::AlphaSort() {
  SortItems();
  RebuildNative();
  return true;
}

// Sorts by the given function regardless of SortType; a later sort triggered by SortType uses
// CompareItems again.
bool TCustomListView::CustomSort(const std::function<Integer(TListItem*, TListItem*)>& compare) {
  auto& list = FItems->FItems;
  std::stable_sort(list.begin(), list.end(), [&](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
  RebuildNative();
  return true;
}

// Arranging is done by rebuilding the native rows.
void TCustomListView::Arrange() { RebuildNative(); }

// Records the native widget's current item without sending it back.
void TCustomListView::NativeCurrent(TListItem* item) { FFocused = item; }

// The native view's selection: items that changed report OnSelectItem.
void TCustomListView::NativeSelection(const std::vector<TListItem*>& selected) {
  // All flags are updated before any event fires, so handlers see the final selection.
  FSyncing = true;
  std::vector<std::pair<TListItem*, bool>> changes;
  for (TListItem* i : FItems->FItems) {
    bool now = std::find(selected.begin(), selected.end(), i) != selected.end();
    if (now != i->FSelected) {
      i->FSelected = now;
      changes.emplace_back(i, now);
    }
  }
  FSyncing = false;
  // Deselections first, as the desktop platform reports them.
  for (auto& [item, sel] : changes)
    if (!sel) {
      // OnChange is raised directly, not through ItemChanged, so the new state is not pushed back
      // to the native widget.
      OnChange(this, item, ctState);
      DoSelectItem(item, false);
    }
  for (auto& [item, sel] : changes)
    if (sel) {
      OnChange(this, item, ctState);
      DoSelectItem(item, true);
    }
}

// Null items and unchanged states are ignored; OnChanging is not asked, and only OnItemChecked
// fires.
void TCustomListView::NativeChecked(TListItem* item, bool checked) {
  if (!item || item->FChecked == checked) return;
  item->FChecked = checked;
  OnItemChecked(this, item);
}

// Indexes outside the column list are ignored.
void TCustomListView::NativeColumnClicked(Integer index) {
  if (index >= 0 && index < FColumns->Count()) OnColumnClick(this, FColumns->Items(index));
}

// Passes the width reported by the native widget to the column; out-of-range indexes are ignored.
void TCustomListView::NativeColumnResized(Integer index, Integer width) {
  if (index >= 0 && index < FColumns->Count()) FColumns->Items(index)->NativeWidth(width);
}

// FEditing is cleared first, even for a null item. OnEdited may rewrite the text; the result then
// goes through SetCaption, so unchanged text does nothing, OnChanging can veto, and a text sort
// resorts the list.
void TCustomListView::NativeEdited(TListItem* item, const String& text) {
  FEditing = nullptr;
  if (!item) return;
  String s = text;
  OnEdited(this, item, s);
  item->SetCaption(s);
}

// The base handler runs first, so a key it has zeroed is not acted on. F2 edits the focused item,
// or else the first selected one, unless read-only or already editing; Ctrl+A selects all in
// multi-select mode. A handled key is set to 0.
void TCustomListView::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_F2 && !FReadOnly && !IsEditing()) {
    if (TListItem* item = FFocused ? FFocused : Selected()) {
      item->EditCaption();
      key = 0;
    }
  }
  if (key == 'A' && shift.Contains(ssCtrl) && FMultiSelect) {
    SelectAll();
    key = 0;
  }
}

// Tells the dialog manager to leave arrow and character keys to the control.
void TCustomListView::Dispatch(TMessage& m) {
  if (m.Msg == WM_GETDLGCODE) {
    m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TWinControl::Dispatch(m);
}

// Each image link is handed the removed component and may release it.
void TCustomListView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove) {
    FLargeImages.Removed(component);
    FSmallImages.Removed(component);
    FStateImages.Removed(component);
  }
}
