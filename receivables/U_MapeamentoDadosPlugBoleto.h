#pragma once
// The JSON of the boleto web service made from ordinary datasets: fixed maps from dataset
// column to JSON member, the titles turned into the array of boletos (with the message lines
// of the bank's observation), a title turned into a print request, and the text helpers the
// client applies to JSON text.
#include <string>
#include <vector>

#include "platform/data/Dataset.h"

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string coluna, TJSONTipoCampo tipo, std::string membro)
        : FNomeColunaDataSet(std::move(coluna)), FNomeColunaAPI(std::move(membro)), FTipoDoCampoJSON(tipo) {}
    const std::string& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const std::string& NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetNomeColunaDataSet(std::string v) { FNomeColunaDataSet = std::move(v); }
    void SetNomeColunaAPI(std::string v) { FNomeColunaAPI = std::move(v); }
    void SetTipoDoCampoJSON(TJSONTipoCampo v) { FTipoDoCampoJSON = v; }

private:
    std::string FNomeColunaDataSet, FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

using MapaPlugBoleto = std::vector<TDeDadosParaJSON>;

// The send map (58 members) and the print map (TipoImpressao).
const MapaPlugBoleto& MapaEnvioPlugBoleto();
const MapaPlugBoleto& MapaImpressaoPlugBoleto();

// One object per row of the titles, with TituloMensagem01.. from the bank observation
// (reopened per title: its parameters BANCO and SEQUENCIAL_CONTA_CORRENTE follow the title);
// "" without titles.
std::string GerarJSONBoletos(data::Dataset* titulos, const MapaPlugBoleto& mapa, data::Dataset* observacao);
// {"TipoImpressao": <of the current row>, "Boletos": [ids]}.
std::string MontarImpressaoPlugBoleto(data::Dataset* titulo, const MapaPlugBoleto& mapa,
                                      const std::vector<std::string>& ids);

// Text helpers on one-byte (Latin-1) text.
struct TFMXUtils {
    static std::string StringToHex(const std::string& s);
    static std::string HexToString(const std::string& h);
    static std::string ReplaceHexToString(std::string h);
    static std::string ReplaceCommaText(const std::string& lista);
    static std::string RemoveAcento(const std::string& texto);   // UTF-8 in, 7-bit ASCII out
};
