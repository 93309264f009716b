#pragma once
// What every device call returns: its value, or the device's error (code and text). A call
// that got no answer (connection, TLS, timeout, HTTP status, an unreadable answer) is an error
// with code kSinRespuesta (or kRespuestaVacia, kNoEnviada) and the cause as its text.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

struct TErrorDispositivo {
    int32_t Codigo = 0;  // the device's code, or kSinRespuesta
    std::string Texto;   // what the device said, or why there was no answer
    bool operator==(const TErrorDispositivo&) const = default;
};

inline constexpr int32_t kSinRespuesta = -1000;
// An answer with an empty body: the device took the call but said nothing (a subset of "no
// answer" that some callers repeat).
inline constexpr int32_t kRespuestaVacia = -1001;
// No answer because the call never left the link (name, connection or TLS failure before the
// request was sent): the device cannot have acted on it, so it is safe to make again.
inline constexpr int32_t kNoEnviada = -1002;

// The value of a call that has nothing to return.
struct TNada {
    bool operator==(const TNada&) const = default;
};

template <typename T>
class [[nodiscard]] TResultado {
  public:
    TResultado(T valor) : v_(std::move(valor)) {}                  // NOLINT: implicit on purpose
    TResultado(TErrorDispositivo error) : v_(std::move(error)) {}  // NOLINT

    bool Ok() const { return v_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    const T& Valor() const& { return std::get<0>(v_); }
    T& Valor() & { return std::get<0>(v_); }
    T&& Valor() && { return std::get<0>(std::move(v_)); }
    const T& operator*() const& { return Valor(); }
    T& operator*() & { return Valor(); }
    const T* operator->() const { return &Valor(); }
    T* operator->() { return &Valor(); }
    T ValorO(T otro) const { return Ok() ? Valor() : std::move(otro); }
    const TErrorDispositivo& Error() const { return std::get<1>(v_); }
    bool SinRespuesta() const {
        return !Ok() && (Error().Codigo == kSinRespuesta || Error().Codigo == kRespuestaVacia ||
                         Error().Codigo == kNoEnviada);
    }
    bool NoEnviada() const { return !Ok() && Error().Codigo == kNoEnviada; }

  private:
    std::variant<T, TErrorDispositivo> v_;
};
