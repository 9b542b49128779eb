#pragma once
// The serial reader of a workstation (KALDO_PCP.PARAMETRO_BALANCA): its line settings.
#include "platform/data/Dataset.h"
#include "platform/files/Serial.h"

namespace U_KALDO {

// The row's PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR,
// PARIDADE_LEITOR and CONTROLE_FLUXO_LEITOR over `atual`: a speed, data-bit count or flow
// control not offered keeps the current one; stop bits other than 1 and 1.5 are two; a
// parity not named is space. The port is the row's, an empty one too.
files::SerialSettings ConfiguracaoLeitor(const data::Dataset& parametro, files::SerialSettings atual);

} // namespace U_KALDO
