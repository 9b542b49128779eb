/*
 * Translates one parameter row into serial line settings, starting from the settings passed in and
 * replacing what the row defines. The settings are taken by value, so the caller's own copy
 * changes only if the result is assigned back.
 */
#include "framework/routines/LeitorSerial.h"

#include "platform/data/Field.h"

namespace U_KALDO {

files::SerialSettings ConfiguracaoLeitor(const data::Dataset& q, files::SerialSettings s) {
    s.port = q.fieldByName("PORTA_LEITOR").asString();
    // A null speed is read as 0, which matches no listed speed, so the current one stays; the data
    // bits below work the same way.
    int bps = q.fieldByName("BITS_SEGUNDOS_LEITOR").isNull() ? 0 : int(q.fieldByName("BITS_SEGUNDOS_LEITOR").asInteger());
    for (int v : {2400, 4800, 9600, 14400, 19200, 38400})
        if (bps == v) s.baudRate = v;
    int dados = q.fieldByName("BITS_DADOS_LEITOR").isNull() ? 0 : int(q.fieldByName("BITS_DADOS_LEITOR").asInteger());
    if (dados >= 5 && dados <= 8) s.dataBits = dados;
    double parada = q.fieldByName("BITS_PARADA_LEITOR").isNull() ? 0 : q.fieldByName("BITS_PARADA_LEITOR").asFloat();
    // Null stop bits also become 0 and therefore end up as two.
    s.stopBits = parada == 1 ? files::StopBits::One : parada == 1.5 ? files::StopBits::OneAndHalf : files::StopBits::Two;
    // The names are compared exactly, including capitals and the accent in "Ímpar".
    std::string p = q.fieldByName("PARIDADE_LEITOR").asString();
    s.parity = p == "Nenhum" ? files::Parity::None
             : p == "Par"    ? files::Parity::Even
             : p == "Ímpar"  ? files::Parity::Odd
             : p == "Marca"  ? files::Parity::Mark
                             : files::Parity::Space;
    std::string f = q.fieldByName("CONTROLE_FLUXO_LEITOR").asString();
    if (f == "Nenhum") s.flowControl = files::FlowControl::None;
    else if (f == "Hardware") s.flowControl = files::FlowControl::Hardware;
    else if (f == "Software") s.flowControl = files::FlowControl::Software;
    return s;
}

} // namespace U_KALDO
