// The filter expressions of data sets:
//
//   State = 'CA' and (Amount > 100 or Amount is null)
//   Name = 'Sm*'            (a trailing * matches any rest, unless
//                            foNoPartialCompare is set)
//   [Last Name] like '%son' (LIKE with % or * for any text, _ for one character)
//   not (Discount <> 0)     Qty * Price >= 1000     Code in ('A', 'B')
//
// Field names are resolved once against the data set's fields; evaluation
// reads the values of one record directly. A comparison with Null is
// false, except "= null" and "<> null", which test for no value.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DBTypes.h"
#include "platform/rtl/Variants.h"

class TFilterExpression {
 public:
  // Raises EDatabaseError for a malformed expression or an unknown field.
  TFilterExpression(const TDataSet& dataSet, const String& text, TFilterOptions options);
  ~TFilterExpression();
  bool Evaluate(const std::vector<TVariant>& values) const;

  struct TNode;

 private:
  std::unique_ptr<TNode> FRoot;
};
