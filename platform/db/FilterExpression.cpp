/*
 * Compiles a data set's filter text into a tree of TNode objects once, then tests records against
 * it. TLexer hands out one token at a time, and TParser consumes them by recursive descent.
 * Precedence runs from loosest to tightest: or, and, not, a single comparison, + and -, * and /,
 * unary minus, then primaries. Field names are resolved to slots through the data set at parse
 * time. Evaluate later walks the tree with a vector of record values indexed by those slots. Every
 * lexing or parsing failure goes through SyntaxError, which throws EDatabaseError with the whole
 * filter text.
 */
#include "platform/db/FilterExpression.h"

#include <cctype>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Node kinds. Const and Field are leaves, Not, Neg and the string functions take one argument, and
// In takes a variable number.
enum class TOp {
  Const, Field, Or, And, Not, Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull, In,
  Add, Sub, Mul, Div, Neg, Upper, Lower, Trim,
};

enum class TTok { End, Ident, Str, Num, Op, LParen, RParen, Comma };

struct TToken {
  TTok Kind = TTok::End;
  String Text;
};

}  // namespace

// Value is used only by Const nodes, and Slot only by Field nodes (it stays -1 otherwise). The
// parser sets CaseInsensitive and Partial on comparison nodes. Args owns the children in operand
// order; an In node holds the tested value at index 0 and the list after it.
struct TFilterExpression::TNode {
  TOp Op = TOp::Const;
  TVariant Value;
  Integer Slot = -1;
  bool CaseInsensitive = false;
  bool Partial = false;
  std::vector<std::unique_ptr<TNode>> Args;
};

namespace {

using TNode = TFilterExpression::TNode;
using PNode = std::unique_ptr<TNode>;

// The message carries the whole filter text, not the offending token. Being noreturn lets callers
// use it where a value would otherwise have to be returned.
[[noreturn]] void SyntaxError(const String& text) { throw EDatabaseError(Format(SFilterSyntax, {text})); }

class TLexer {
 public:
  // Reads the first token at once, so Current() is valid right after construction. FText is a
  // reference, so the text must outlive the lexer.
  explicit TLexer(const String& text) : FText(text) { Advance(); }
  const TToken& Current() const { return FToken; }
  // Whitespace is skipped first. At the end of the text the token is left as a default TToken,
  // whose kind is End.
  void Advance() {
    while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos]))) ++FPos;
    FToken = TToken();
    if (FPos >= FText.size()) return;
    char c = FText[FPos];
    // Either quote character opens a string, and a doubled quote inside stands for one, so 'it''s'
    // yields it's. A string with no closing quote throws.
    if (c == '\'' || c == '"') {
      char quote = c;
      ++FPos;
      String s;
      for (;;) {
        if (FPos >= FText.size()) SyntaxError(FText);
        if (FText[FPos] == quote) {
          if (FPos + 1 < FText.size() && FText[FPos + 1] == quote) {
            s += quote;
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        s += FText[FPos++];
      }
      FToken = {TTok::Str, s};
      return;
    }
    // A bracketed name runs to the first ']' and may contain spaces, so [Order Date] yields the
    // identifier Order Date.
    if (c == '[') {
      std::size_t end = FText.find(']', FPos);
      if (end == String::npos) SyntaxError(FText);
      FToken = {TTok::Ident, FText.substr(FPos + 1, end - FPos - 1)};
      FPos = end + 1;
      return;
    }
    // Digits and dots are collected without counting the dots, so 1.2.3 becomes a Num token and is
    // rejected later by ParsePrimary when neither integer nor float conversion accepts it.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && FPos + 1 < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos + 1])))) {
      std::size_t start = FPos;
      while (FPos < FText.size() && (std::isdigit(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '.'))
        ++FPos;
      FToken = {TTok::Num, FText.substr(start, FPos - start)};
      return;
    }
    // Dots are allowed inside identifiers, so Customer.Name is one identifier. Bytes at or above
    // 0x80 count as identifier characters.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      std::size_t start = FPos;
      while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' ||
                                     FText[FPos] == '.' || static_cast<unsigned char>(FText[FPos]) >= 0x80))
        ++FPos;
      FToken = {TTok::Ident, FText.substr(start, FPos - start)};
      return;
    }
    // Operators are one character, except that '<' can join a following '>' or '=', and '>' a
    // following '='. Any other character throws.
    ++FPos;
    switch (c) {
      case '(': FToken = {TTok::LParen, "("}; return;
      case ')': FToken = {TTok::RParen, ")"}; return;
      case ',': FToken = {TTok::Comma, ","}; return;
      case '<':
        if (FPos < FText.size() && (FText[FPos] == '>' || FText[FPos] == '=')) {
          FToken = {TTok::Op, String("<") + FText[FPos++]};
          return;
        }
        FToken = {TTok::Op, "<"};
        return;
      case '>':
        if (FPos < FText.size() && FText[FPos] == '=') {
          ++FPos;
          FToken = {TTok::Op, ">="};
          return;
        }
        FToken = {TTok::Op, ">"};
        return;
      case '=': case '+': case '-': case '*': case '/':
        FToken = {TTok::Op, String(1, c)};
        return;
      default:
        SyntaxError(FText);
    }
  }
  // Keywords are not reserved by the lexer; they are Ident tokens recognised by case-insensitive
  // text, so OR and Or both work.
  bool IsWord(const char* word) const { return FToken.Kind == TTok::Ident && SameText(FToken.Text, word); }
  bool IsOp(const char* op) const { return FToken.Kind == TTok::Op && FToken.Text == op; }

 private:
  const String& FText;
  std::size_t FPos = 0;
  TToken FToken;
};

class TParser {
 public:
  TParser(const TDataSet& dataSet, const String& text, TFilterOptions options)
      : FDataSet(dataSet), FText(text), FOptions(options), FLex(text) {}

  // Input left over after a complete expression, as in a = 1 ), is a syntax error.
  PNode Parse() {
    PNode root = ParseOr();
    if (FLex.Current().Kind != TTok::End) SyntaxError(FText);
    return root;
  }

 private:
  // Null arguments are skipped, so Make(TOp::Const) yields a node with no Args.
  static PNode Make(TOp op, PNode a = nullptr, PNode b = nullptr) {
    auto n = std::make_unique<TNode>();
    n->Op = op;
    if (a) n->Args.push_back(std::move(a));
    if (b) n->Args.push_back(std::move(b));
    return n;
  }

  // Or and and chains are left-associative: a or b or c builds Or(Or(a, b), c).
  PNode ParseOr() {
    PNode left = ParseAnd();
    while (FLex.IsWord("or")) {
      FLex.Advance();
      left = Make(TOp::Or, std::move(left), ParseAnd());
    }
    return left;
  }

  PNode ParseAnd() {
    PNode left = ParseNot();
    while (FLex.IsWord("and")) {
      FLex.Advance();
      left = Make(TOp::And, std::move(left), ParseNot());
    }
    return left;
  }

  // Not recurses into itself and binds looser than comparisons, so not a = 1 parses as not (a =
  // 1).
  PNode ParseNot() {
    if (FLex.IsWord("not")) {
      FLex.Advance();
      return Make(TOp::Not, ParseNot());
    }
    return ParseCompare();
  }

  // Only one comparison is parsed. In a < b < c the second '<' reaches Parse as leftover input and
  // throws.
  PNode ParseCompare() {
    PNode left = ParseAdd();
    if (FLex.IsWord("is")) {
      FLex.Advance();
      bool negate = false;
      if (FLex.IsWord("not")) {
        negate = true;
        FLex.Advance();
      }
      if (!FLex.IsWord("null")) SyntaxError(FText);
      FLex.Advance();
      return Make(negate ? TOp::IsNotNull : TOp::IsNull, std::move(left));
    }
    // Here not is accepted only directly before like or in; any other word after it throws.
    bool negate = false;
    if (FLex.IsWord("not")) {
      negate = true;
      FLex.Advance();
      if (!FLex.IsWord("like") && !FLex.IsWord("in")) SyntaxError(FText);
    }
    if (FLex.IsWord("like")) {
      FLex.Advance();
      PNode n = Make(negate ? TOp::NotLike : TOp::Like, std::move(left), ParseAdd());
      // Case sensitivity is read from the options once, at parse time, and stored on the node.
      n->CaseInsensitive = FOptions.Contains(foCaseInsensitive);
      return n;
    }
    if (FLex.IsWord("in")) {
      FLex.Advance();
      if (FLex.Current().Kind != TTok::LParen) SyntaxError(FText);
      FLex.Advance();
      PNode n = Make(TOp::In, std::move(left));
      n->CaseInsensitive = FOptions.Contains(foCaseInsensitive);
      for (;;) {
        n->Args.push_back(ParseAdd());
        if (FLex.Current().Kind == TTok::Comma) {
          FLex.Advance();
          continue;
        }
        if (FLex.Current().Kind != TTok::RParen) SyntaxError(FText);
        FLex.Advance();
        break;
      }
      // not in is built as Not wrapping an In node, not as a separate operator.
      return negate ? Make(TOp::Not, std::move(n)) : std::move(n);
    }
    // IsOp compares whole token text, and the lexer has already joined two-character operators, so
    // the order of this table does not matter.
    static const struct {
      const char* Text;
      TOp Op;
    } ops[] = {{"=", TOp::Eq}, {"<>", TOp::Ne}, {"<=", TOp::Le}, {">=", TOp::Ge}, {"<", TOp::Lt}, {">", TOp::Gt}};
    for (const auto& o : ops) {
      if (!FLex.IsOp(o.Text)) continue;
      FLex.Advance();
      PNode right = ParseAdd();
      // "= null" and "<> null" test for no value.
      if (right->Op == TOp::Const && right->Value.IsNull() && (o.Op == TOp::Eq || o.Op == TOp::Ne))
        return Make(o.Op == TOp::Eq ? TOp::IsNull : TOp::IsNotNull, std::move(left));
      PNode n = Make(o.Op, std::move(left), std::move(right));
      n->CaseInsensitive = FOptions.Contains(foCaseInsensitive);
      // 'abc*' compares the beginning only.
      const TNode& r = *n->Args[1];
      // Only an = or <> whose right side is a string constant is considered. For Name = 'Sm*' the
      // constant becomes 'Sm' and Partial is set, so Compare cuts the field text to 2 characters.
      // Only one trailing '*' is removed.
      if ((o.Op == TOp::Eq || o.Op == TOp::Ne) && !FOptions.Contains(foNoPartialCompare) &&
          r.Op == TOp::Const && r.Value.VarType() == varString) {
        String s = r.Value.AsString();
        if (!s.empty() && s.back() == '*') {
          n->Partial = true;
          n->Args[1]->Value = TVariant(s.substr(0, s.size() - 1));
        }
      }
      return n;
    }
    return left;
  }

  // Left-associative: 10 - 3 - 2 evaluates as (10 - 3) - 2 = 5.
  PNode ParseAdd() {
    PNode left = ParseMul();
    for (;;) {
      if (FLex.IsOp("+")) {
        FLex.Advance();
        left = Make(TOp::Add, std::move(left), ParseMul());
      } else if (FLex.IsOp("-")) {
        FLex.Advance();
        left = Make(TOp::Sub, std::move(left), ParseMul());
      } else {
        return left;
      }
    }
  }

  PNode ParseMul() {
    PNode left = ParseUnary();
    for (;;) {
      if (FLex.IsOp("*")) {
        FLex.Advance();
        left = Make(TOp::Mul, std::move(left), ParseUnary());
      } else if (FLex.IsOp("/")) {
        FLex.Advance();
        left = Make(TOp::Div, std::move(left), ParseUnary());
      } else {
        return left;
      }
    }
  }

  // Unary minus recurses, so --5 parses as Neg(Neg(5)).
  PNode ParseUnary() {
    if (FLex.IsOp("-")) {
      FLex.Advance();
      return Make(TOp::Neg, ParseUnary());
    }
    return ParsePrimary();
  }

  PNode ParsePrimary() {
    TToken t = FLex.Current();
    switch (t.Kind) {
      case TTok::Str: {
        FLex.Advance();
        PNode n = Make(TOp::Const);
        n->Value = TVariant(t.Text);
        return n;
      }
      case TTok::Num: {
        FLex.Advance();
        PNode n = Make(TOp::Const);
        Int64 i;
        // Integer conversion is tried first; 3.5 fails it and is read as a float with '.' as the
        // separator, whatever the locale's settings.
        if (TryStrToInt64(t.Text, i)) {
          n->Value = TVariant(i);
        } else {
          TFormatSettings fs;
          fs.DecimalSeparator = '.';
          double d;
          if (!TryStrToFloat(t.Text, d, fs)) SyntaxError(FText);
          n->Value = TVariant(d);
        }
        return n;
      }
      case TTok::LParen: {
        FLex.Advance();
        PNode n = ParseOr();
        if (FLex.Current().Kind != TTok::RParen) SyntaxError(FText);
        FLex.Advance();
        return n;
      }
      case TTok::Ident: {
        FLex.Advance();
        if (SameText(t.Text, "null")) {
          PNode n = Make(TOp::Const);
          n->Value = TVariant::Null();
          return n;
        }
        if (SameText(t.Text, "true") || SameText(t.Text, "false")) {
          PNode n = Make(TOp::Const);
          n->Value = TVariant(SameText(t.Text, "true"));
          return n;
        }
        // An identifier followed by '(' is a function call. Only upper, lower and trim are known,
        // each with one argument parsed as a full expression; any other name throws.
        if (FLex.Current().Kind == TTok::LParen) {
          TOp op;
          if (SameText(t.Text, "upper")) op = TOp::Upper;
          else if (SameText(t.Text, "lower")) op = TOp::Lower;
          else if (SameText(t.Text, "trim")) op = TOp::Trim;
          else SyntaxError(FText);
          FLex.Advance();
          PNode n = Make(op, ParseOr());
          if (FLex.Current().Kind != TTok::RParen) SyntaxError(FText);
          FLex.Advance();
          return n;
        }
        // The slot is fixed at parse time, so the vector passed to Evaluate must be indexed the
        // same way.
        PNode n = Make(TOp::Field);
        n->Slot = FDataSet.FieldByName(t.Text)->Slot();
        return n;
      }
      default:
        SyntaxError(FText);
    }
  }

  // The parser keeps references to the data set and the text; both must outlive it.
  const TDataSet& FDataSet;
  const String& FText;
  TFilterOptions FOptions;
  TLexer FLex;
};

TVariant Eval(const TNode& n, const std::vector<TVariant>& values);

// Null counts as false; any other value is converted with AsBoolean.
bool Truth(const TVariant& v) { return !VarIsClear(v) && v.AsBoolean(); }

// '%' or '*' any text, '_' or '?' one character.
bool LikeMatch(const String& s, std::size_t si, const String& p, std::size_t pi) {
  // A '%' or '*' tries every remaining split of the text in turn. For abc against a%c it tries the
  // suffixes bc, c and the empty string, and c matches. No escape character exists.
  while (pi < p.size()) {
    char c = p[pi];
    if (c == '%' || c == '*') {
      for (std::size_t k = si; k <= s.size(); ++k)
        if (LikeMatch(s, k, p, pi + 1)) return true;
      return false;
    }
    if (si >= s.size()) return false;
    if (c != '_' && c != '?' && c != s[si]) return false;
    ++si;
    ++pi;
  }
  // The pattern must consume the whole text, so abc like ab is false.
  return si == s.size();
}

// Two strings compare as text, with the left side first cut to the right side's length when
// Partial is set. Other values go through VarCompareValue, and any result other than equal, less
// or greater becomes 2, meaning not comparable.
int Compare(const TNode& n, const TVariant& a, const TVariant& b) {
  if (VarIsStr(a) && VarIsStr(b)) {
    String x = a.AsString(), y = b.AsString();
    if (n.Partial) x = x.substr(0, y.size());
    int c = n.CaseInsensitive ? AnsiCompareText(x, y) : CompareStr(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  switch (VarCompareValue(a, b)) {
    case vrEqual: return 0;
    case vrLessThan: return -1;
    case vrGreaterThan: return 1;
    default: return 2;
  }
}

// Null in either operand gives Null. + with any string operand concatenates, so 'a' + 1 gives a1.
// Two ordinals stay Int64 except for division, which uses doubles, so 7 / 2 gives 3.5. Division by
// zero gives Null rather than throwing.
TVariant Arith(TOp op, const TVariant& a, const TVariant& b) {
  if (VarIsClear(a) || VarIsClear(b)) return TVariant::Null();
  if (op == TOp::Add && (VarIsStr(a) || VarIsStr(b))) return TVariant(VarToStr(a) + VarToStr(b));
  if (VarIsOrdinal(a) && VarIsOrdinal(b) && op != TOp::Div) {
    Int64 x = a.AsInt64(), y = b.AsInt64();
    return TVariant(op == TOp::Add ? x + y : op == TOp::Sub ? x - y : x * y);
  }
  double x = a.AsDouble(), y = b.AsDouble();
  switch (op) {
    case TOp::Add: return TVariant(x + y);
    case TOp::Sub: return TVariant(x - y);
    case TOp::Mul: return TVariant(x * y);
    default: return y == 0 ? TVariant::Null() : TVariant(x / y);
  }
}

TVariant Eval(const TNode& n, const std::vector<TVariant>& values) {
  switch (n.Op) {
    case TOp::Const: return n.Value;
    case TOp::Field:
      // A slot outside the vector reads as Null instead of failing.
      return n.Slot >= 0 && n.Slot < Integer(values.size()) ? values[std::size_t(n.Slot)] : TVariant::Null();
    // C++ || and && short-circuit, so the right operand is not evaluated when the left one
    // decides. Because Null counts as false, not applied to Null yields true.
    case TOp::Or: return TVariant(Truth(Eval(*n.Args[0], values)) || Truth(Eval(*n.Args[1], values)));
    case TOp::And: return TVariant(Truth(Eval(*n.Args[0], values)) && Truth(Eval(*n.Args[1], values)));
    case TOp::Not: return TVariant(!Truth(Eval(*n.Args[0], values)));
    case TOp::IsNull: return TVariant(VarIsClear(Eval(*n.Args[0], values)));
    case TOp::IsNotNull: return TVariant(!VarIsClear(Eval(*n.Args[0], values)));
    case TOp::Eq: case TOp::Ne: case TOp::Lt: case TOp::Gt: case TOp::Le: case TOp::Ge: {
      TVariant a = Eval(*n.Args[0], values), b = Eval(*n.Args[1], values);
      // Any comparison with Null is false, <> included.
      if (VarIsClear(a) || VarIsClear(b)) return TVariant(false);
      int c = Compare(n, a, b);
      // Values that cannot be compared are treated as unequal, so only <> returns true.
      if (c == 2) return TVariant(n.Op == TOp::Ne);
      switch (n.Op) {
        case TOp::Eq: return TVariant(c == 0);
        case TOp::Ne: return TVariant(c != 0);
        case TOp::Lt: return TVariant(c < 0);
        case TOp::Gt: return TVariant(c > 0);
        case TOp::Le: return TVariant(c <= 0);
        default: return TVariant(c >= 0);
      }
    }
    case TOp::Like: case TOp::NotLike: {
      TVariant a = Eval(*n.Args[0], values), b = Eval(*n.Args[1], values);
      // With a Null operand both like and not like return false.
      if (VarIsClear(a) || VarIsClear(b)) return TVariant(false);
      String s = VarToStr(a), p = VarToStr(b);
      if (n.CaseInsensitive) {
        s = AnsiLowerCase(s);
        p = AnsiLowerCase(p);
      }
      bool m = LikeMatch(s, 0, p, 0);
      return TVariant(n.Op == TOp::Like ? m : !m);
    }
    case TOp::In: {
      TVariant a = Eval(*n.Args[0], values);
      // A Null tested value is never in the list, and Null list entries are skipped.
      if (VarIsClear(a)) return TVariant(false);
      for (std::size_t i = 1; i < n.Args.size(); ++i) {
        TVariant b = Eval(*n.Args[i], values);
        if (!VarIsClear(b) && Compare(n, a, b) == 0) return TVariant(true);
      }
      return TVariant(false);
    }
    case TOp::Add: case TOp::Sub: case TOp::Mul: case TOp::Div:
      return Arith(n.Op, Eval(*n.Args[0], values), Eval(*n.Args[1], values));
    case TOp::Neg: {
      TVariant a = Eval(*n.Args[0], values);
      // Negation and the string functions pass Null through unchanged.
      if (VarIsClear(a)) return a;
      return VarIsOrdinal(a) ? TVariant(-a.AsInt64()) : TVariant(-a.AsDouble());
    }
    case TOp::Upper: case TOp::Lower: case TOp::Trim: {
      TVariant a = Eval(*n.Args[0], values);
      if (VarIsClear(a)) return a;
      String s = VarToStr(a);
      return TVariant(n.Op == TOp::Upper ? AnsiUpperCase(s) : n.Op == TOp::Lower ? AnsiLowerCase(s) : Trim(s));
    }
  }
  // Reached only if the switch does not return, and then the result is Null.
  return TVariant::Null();
}

}  // namespace

// Parsing runs in the constructor, so a syntax error throws from here and no object with a partial
// tree exists. The temporary parser and lexer reference the text only while this constructor runs.
TFilterExpression::TFilterExpression(const TDataSet& dataSet, const String& text, TFilterOptions options)
    : FRoot(TParser(dataSet, text, options).Parse()) {}

TFilterExpression::~TFilterExpression() = default;

// values must be indexed by each field's Slot() as captured at parse time. A Null result counts as
// not matching.
bool TFilterExpression::Evaluate(const std::vector<TVariant>& values) const {
  return Truth(Eval(*FRoot, values));
}
