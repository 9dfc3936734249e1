// The messages of the formula compiler, by error code.
#pragma once
#include <array>
#include <string_view>

constexpr int kNumMensajes = 52;

// Message of each error code 0-51 (Windows-1252; at most 79 characters).
extern const std::array<std::string_view, kNumMensajes> kCatalogoErrores;

// Error codes the compiler records.
constexpr short kErrMemoria = 0;      // "Memoria insuficiente"
constexpr short kErrCampo = 5;        // "Campo inv\xE1lido"
constexpr short kErrExpresion = 8;    // "Expresi\xF3n inv\xE1lida"
constexpr short kErrNoCatalogado = 51;
