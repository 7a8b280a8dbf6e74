#pragma once
// Errors as values at module boundaries: a result either holds a value or the
// Portuguese text the user interface shows unchanged.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kora {

struct Falha {
  std::string texto;
};

template <class T>
class Resultado {
 public:
  Resultado(T valor) : v_(std::in_place_index<0>, std::move(valor)) {}  // NOLINT(google-explicit-constructor)
  Resultado(Falha f) : v_(std::in_place_index<1>, std::move(f)) {}      // NOLINT(google-explicit-constructor)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& valor() & { return std::get<0>(v_); }
  const T& valor() const& { return std::get<0>(v_); }
  T&& valor() && { return std::get<0>(std::move(v_)); }
  const std::string& falha() const { return std::get<1>(v_).texto; }

 private:
  std::variant<T, Falha> v_;
};

template <>
class Resultado<void> {
 public:
  Resultado() = default;
  Resultado(Falha f) : f_(std::move(f)) {}  // NOLINT(google-explicit-constructor)
  bool ok() const { return !f_; }
  explicit operator bool() const { return ok(); }
  const std::string& falha() const { return f_->texto; }

 private:
  std::optional<Falha> f_;
};

}  // namespace kora
