// Interface properties: only components that implement the property's
// interface are offered and accepted as its value.
#include "InspectorFixture.h"
#include "inspector/ObjectEditors.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/InterfaceTypes.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// The interface the Shape property is typed with; TPeSquare implements it, while TPePlain and
// TButton do not, so the editor has both kinds of component to tell apart.
class IPeShape : public virtual IInterface {
 public:
  virtual Integer Corners() const = 0;
};
PTypeInfo TypeInfo_IPeShape();
// Type info for IPeShape, handed to TPeHolder's property registration below so that the inspector
// gives Shape an interface editor.
DEFINE_INTERFACE_TYPEINFO(TypeInfo_IPeShape, IPeShape, "IPeShape")

class TPeSquare : public TComponent, public IPeShape {
  DECLARE_CLASS(TPeSquare, TComponent)
 public:
  explicit TPeSquare(TComponent* owner) : TComponent(owner) {}
  Integer Corners() const override { return 4; }
};
IMPLEMENT_CLASS(TPeSquare) {}

// Implements an interface, but not the shape.
class TPeOtherIntf : public virtual IInterface {};
class TPePlain : public TComponent, public TPeOtherIntf {
  DECLARE_CLASS(TPePlain, TComponent)
 public:
  explicit TPePlain(TComponent* owner) : TComponent(owner) {}
};
IMPLEMENT_CLASS(TPePlain) {}

class TPeHolder : public TComponent {
  DECLARE_CLASS(TPeHolder, TComponent)
 public:
  explicit TPeHolder(TComponent* owner) : TComponent(owner) {}
  // Read and written directly by the registered property; nullptr means no component is
  // referenced.
  IPeShape* Shape = nullptr;
};
IMPLEMENT_CLASS(TPeHolder) {
  b.Prop<&TPeHolder::Shape, &TPeHolder::Shape>("Shape", TypeInfo_IPeShape);
}

class InterfaceEditorTest : public InspectorTest {
 protected:
  // One form holds the holder, two implementers, a component with another interface, a component
  // with no interface and a button. Shape is the editor for Holder's one property.
  void SetUp() override {
    InspectorTest::SetUp();
    Holder = Add<TPeHolder>("Holder");
    Square1 = Add<TPeSquare>("Square1");
    Square2 = Add<TPeSquare>("Square2");
    Plain = Add<TPePlain>("Plain");
    Add<TButton>("OKButton");
    Shape = Prop({Holder}, "Shape");
  }
  TPeHolder* Holder = nullptr;
  TPeSquare* Square1 = nullptr;
  TPeSquare* Square2 = nullptr;
  TPePlain* Plain = nullptr;
  PProperty Shape;
};

// Holder, Plain and OKButton are all components of the form. Their absence shows that the list
// filters by the interface, not by being a component.
TEST_F(InterfaceEditorTest, ListsOnlyComponentsImplementingTheInterface) {
  ASSERT_TRUE(std::dynamic_pointer_cast<TInterfaceProperty>(Shape));
  std::vector<String> names;
  Shape->GetValues([&](const String& name) { names.push_back(name); });
  EXPECT_EQ(names, (std::vector<String>{"Square1", "Square2"}));
}

TEST_F(InterfaceEditorTest, SetsAndShowsTheImplementingComponent) {
  // Lower-case text resolves Square2, so names are matched without regard to case. The value is
  // then shown with the component's own spelling.
  Shape->SetValue("square2");
  EXPECT_EQ(Holder->Shape, static_cast<IPeShape*>(Square2));
  EXPECT_EQ(Shape->GetValue(), "Square2");
  // Besides the text, the editor exposes the referenced component itself through
  // IReferenceProperty.
  auto* reference = dynamic_cast<IReferenceProperty*>(Shape.get());
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetComponentReference(), Square2);
  // Empty text clears the reference.
  Shape->SetValue("");
  EXPECT_EQ(Holder->Shape, nullptr);
  EXPECT_EQ(Shape->GetValue(), "");
}

TEST_F(InterfaceEditorTest, RefusesNamesOfComponentsWithoutTheInterface) {
  // A known start value lets each refusal be checked for leaving the field untouched.
  Holder->Shape = Square1;
  struct Case {
    const char* Text;
  };
  // Plain has an interface but not IPeShape, OKButton and Holder have neither, and Nobody names no
  // component at all; all four must fail the same way.
  for (const Case& c : {Case{"Plain"}, Case{"OKButton"}, Case{"Holder"}, Case{"Nobody"}}) {
    SCOPED_TRACE(c.Text);
    Integer steps = UndoSteps();
    try {
      Shape->SetValue(c.Text);
      // Reached only when SetValue did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message(), "Invalid property value");
    }
    // A refused name neither changes the field nor records an undo step.
    EXPECT_EQ(Holder->Shape, static_cast<IPeShape*>(Square1));
    EXPECT_EQ(UndoSteps(), steps);
  }
}

}  // namespace
