// The record of a linked table that the filters and the statistics read: the
// one that an index of that table finds under a key built from the record in
// hand (the customer of a document, the product of a line, ...).
#pragma once

class VelFil;

// Reads into buf (tope bytes) the record of dat that idx finds under llave.
// False when either file is missing, dat's records do not fit buf, no live
// record is found, or the read fails.
bool LeeRegistroLigado(VelFil* idx, VelFil* dat, const char* llave, char* buf, int tope);
