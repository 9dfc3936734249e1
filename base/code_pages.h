// The Spanish letters between the ANSI (Windows-1252) and OEM (437/850) code
// pages. Seven letters convert, in this order:
//
//   letter  ANSI  OEM
//   a acute E1    A0
//   e acute E9    82
//   i acute ED    A1
//   o acute F3    A2
//   u acute FA    A3
//   n tilde F1    A4
//   N tilde D1    A5
//
// Every other byte is left as it is.
#pragma once

// Convert texto in place (nothing for null).
void VelAnsiToOem(char* texto);
void VelOemToAnsi(char* texto);
