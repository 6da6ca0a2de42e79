// Puts a variable back to the value it had when the restorer was made, when
// the scope ends, normally or by an exception.
#pragma once

template <class T>
class TValueRestorer {
 public:
  explicit TValueRestorer(T& variable) : FVariable(variable), FSaved(variable) {}
  ~TValueRestorer() { FVariable = FSaved; }
  TValueRestorer(const TValueRestorer&) = delete;
  TValueRestorer& operator=(const TValueRestorer&) = delete;

 private:
  T& FVariable;
  T FSaved;
};
