// The sprigs of the data-access (ADO) components: commands and data sets
// stand under their connection (or their data-set field), a connection
// string without a connection component gathers them under an implied
// connection node, a command or data set is captioned by its command type
// and text, a missing connection is a problem, and dropping one of them on
// a connection reassigns its connection.
#pragma once

#include "objtree/TreeIntf.h"

class TADOConnectionSprig : public TComponentSprig {
  DECLARE_SPRIG(TADOConnectionSprig, TComponentSprig)
 public:
  explicit TADOConnectionSprig(TPersistent* item) : TComponentSprig(item) {}
};

class TRDSConnectionSprig : public TComponentSprig {
  DECLARE_SPRIG(TRDSConnectionSprig, TComponentSprig)
 public:
  explicit TRDSConnectionSprig(TPersistent* item) : TComponentSprig(item) {}
};

// The node that stands for the connection a connection string makes.
class TADOImpliedConnectionSprig : public TTransientSprig {
  DECLARE_SPRIG(TADOImpliedConnectionSprig, TTransientSprig)
 public:
  explicit TADOImpliedConnectionSprig(TPersistent* item) : TTransientSprig(item) {}
  String DisplayName() override { return "Implied ADO Connection"; }
  void SeekParent() override {}
};

// What commands and data sets share: placement, caption and problem.
class TADOClientSprig : public TComponentSprig {
  DECLARE_SPRIG(TADOClientSprig, TComponentSprig)
 public:
  explicit TADOClientSprig(TPersistent* item) : TComponentSprig(item) {}
  String ParentProperty() override;
  void SeekParent() override;
  String ExtraCaption() override;
  bool HasProblem() override;
};

class TADOCommandSprig : public TADOClientSprig {
  DECLARE_SPRIG(TADOCommandSprig, TADOClientSprig)
 public:
  explicit TADOCommandSprig(TPersistent* item) : TADOClientSprig(item) {}
};

class TDataSetSprig : public TADOClientSprig {
  DECLARE_SPRIG(TDataSetSprig, TADOClientSprig)
 public:
  explicit TDataSetSprig(TPersistent* item) : TADOClientSprig(item) {}
};

#define KX_ADO_DATASET_SPRIG(Name, Base)             \
  class Name : public Base {                         \
    DECLARE_SPRIG(Name, Base)                        \
   public:                                           \
    explicit Name(TPersistent* item) : Base(item) {} \
  };
KX_ADO_DATASET_SPRIG(TCustomADODataSetSprig, TDataSetSprig)
KX_ADO_DATASET_SPRIG(TADODataSetSprig, TCustomADODataSetSprig)
KX_ADO_DATASET_SPRIG(TADOTableSprig, TCustomADODataSetSprig)
KX_ADO_DATASET_SPRIG(TADOStoredProcSprig, TCustomADODataSetSprig)
KX_ADO_DATASET_SPRIG(TADOQuerySprig, TCustomADODataSetSprig)
#undef KX_ADO_DATASET_SPRIG

// Makes the ADO sprig classes known by name (for the catalogue's list).
void RegisterADOSprigClassNames();
