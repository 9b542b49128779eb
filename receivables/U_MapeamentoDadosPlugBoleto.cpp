/*
 * Turns rows of boleto data into JSON text, driven by maps whose entries pair a dataset column
 * with a JSON member and a type. Two fixed maps are built here, one for sending titles and one for
 * print requests; GerarJSONBoletos walks all rows of a dataset into an array, while
 * MontarImpressaoPlugBoleto describes only the current row plus a list of ids. Both leave the
 * conversion of a value to valorMembro, which also decides what a missing column yields. The
 * TFMXUtils helpers at the end work on text, and RemoveAcento among them reduces the message lines
 * to ASCII before they enter the JSON.
 */
#include "receivables/U_MapeamentoDadosPlugBoleto.h"

#include <cctype>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using T = TJSONTipoCampo;
using json = nlohmann::ordered_json;   // members in the order of the map

// The lambda runs once, on the first call, and later calls return a reference to the same map,
// which stays valid until the program ends.
const MapaPlugBoleto& MapaEnvioPlugBoleto() {
    static const MapaPlugBoleto mapa = [] {
        struct E {
            const char *coluna, *membro;
        };
        // Row order is the order of members in the output. An empty column name never matches a
        // field, so that member is still sent, as an empty string.
        const E e[] = {
            {"LOCAL_PAGAMENTO", "TituloLocalPagamento"},
            {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"},
            {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"},
            {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"},
            {"CODIGO_BANCO", "CedenteContaCodigoBanco"},
            {"CNPJ_CLIENTE", "SacadoCPFCNPJ"},
            {"EMAIL_FINANCEIRO", "SacadoEmail"},
            {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"},
            {"BAIRRO", "SacadoEnderecoBairro"},
            {"CEP", "SacadoEnderecoCep"},
            {"CIDADE", "SacadoEnderecoCidade"},
            {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"},
            {"ENDERECO", "SacadoEnderecoLogradouro"},
            {"SacadoEnderecoPais", "SacadoEnderecoPais"},
            {"UF", "SacadoEnderecoUf"},
            {"NOME_CLIENTE", "SacadoNome"},
            {"SacadoTelefone", "SacadoTelefone"},
            {"SacadoCelular", "SacadoCelular"},
            {"DATA_EMISSAO", "TituloDataEmissao"},
            {"DATA_VENCIMENTO", "TituloDataVencimento"},
            {"NUMERO_TITULO_BANCO", "TituloNossoNumero"},
            {"NUMERO_TITULO", "TituloNumeroDocumento"},
            {"VALOR", "TituloValor"},
            {"ACEITE_COBRANCA", "TituloAceite"},
            {"TituloDocEspecie", "TituloDocEspecie"},
            {"", "TituloCodDesconto"},
            {"DATA_DESCONTO", "TituloDataDesconto"},
            {"DESCONTO", "TituloValorDescontoTaxa"},
            {"", "TituloCodDesconto2"},
            {"", "TituloDataDesconto2"},
            {"", "TituloValorDescontoTaxa2"},
            {"", "TituloCodigoJuros"},
            {"", "TituloDataJuros"},
            {"", "TituloValorJuros"},
            {"TituloCodigoMulta", "TituloCodigoMulta"},
            {"TituloDataMulta", "TituloDataMulta"},
            {"MULTA", "TituloValorMultaTaxa"},
            {"TituloCodProtesto", "TituloCodProtesto"},
            {"DIAS_PROTESTO", "TituloPrazoProtesto"},
            {"", "TituloCodBaixaDevolucao"},
            {"", "TituloPrazoBaixa"},
            {"", "TituloSacadorAvalista"},
            {"", "TituloSacadorAvalistaEndereco"},
            {"", "TituloSacadorAvalistaCidade"},
            {"", "TituloSacadorAvalistaCEP"},
            {"", "TituloSacadorAvalistaUF"},
            {"", "TituloInscricaoSacadorAvalista"},
            {"", "TituloEmissaoBoleto"},
            {"", "TituloCategoria"},
            {"", "TituloPostagemBoleto"},
            {"", "TituloCodEmissaoBloqueto"},
            {"", "TituloOutrosAcrescimos"},
            {"", "TituloInformacoesAdicionais"},
            {"", "TituloInstrucoes"},
            {"", "TituloParcela"},
            {"", "TituloVariacaoCarteira"},
            {"", "TituloCodigoReferencia"},
            {"", "TituloTipoCobranca"},
        };
        MapaPlugBoleto m;
        // TituloValor alone is typed as money and gets the two-decimal format. The others, dates
        // and fees included, go out as the field's own text, so the date formats of valorMembro
        // don't apply to them.
        for (const E& x : e)
            m.emplace_back(x.coluna, std::string(x.membro) == "TituloValor" ? T::tpMoney : T::tpString, x.membro);
        return m;
    }();
    return mapa;
}

// Uses the same entry layout as the sending map, but with an integer type, so a dataset lacking
// the column yields the number 0 instead of an empty string.
const MapaPlugBoleto& MapaImpressaoPlugBoleto() {
    static const MapaPlugBoleto mapa{{"TIPO_IMPRESSAO_PLUGBOLETO", T::tpInteger, "TipoImpressao"}};
    return mapa;
}

namespace {

// Tells valorMembro which fields hold fractional values; the tpNumeric and tpMoney cases treat
// these apart from Integer fields and reject other field types.
bool flutuante(const data::Field& f) {
    return f.dataType() == data::FieldType::Float || f.dataType() == data::FieldType::Currency;
}

// The member of one entry from the dataset's current row; false when it adds none.
bool valorMembro(const data::Dataset& d, const TDeDadosParaJSON& e, json& v) {
    // An unnamed entry and a column absent from the dataset are handled alike: both get the
    // neutral value of their type and keep their place in the object.
    const data::Field* f = e.NomeColunaDataSet().empty() ? nullptr : d.findField(e.NomeColunaDataSet());
    if (!f) {
        switch (e.TipoDoCampoJSON()) {
        case T::tpString: v = ""; break;
        case T::tpBoolean: v = false; break;
        case T::tpDate:
        case T::tpDateTime: v = nullptr; break;
        // Numeric, integer and money entries land here, so a missing money column gives the number
        // 0, whereas a present one gives formatted text.
        default: v = 0; break;
        }
        return true;
    }
    // Null is folded into empty text, which makes a null string "" and a null date JSON null.
    const std::string texto = f->isNull() ? std::string() : f->asString();
    switch (e.TipoDoCampoJSON()) {
    case T::tpString: v = rtl::stringReplace(texto, "Á", "A", rtl::ReplaceAll); return true;
    case T::tpNumeric:
        // Fractional values are written as a JSON string holding the field's text, integers as a
        // JSON number. Any other field type returns false and leaves v untouched, a fact
        // MontarImpressaoPlugBoleto relies on.
        if (flutuante(*f)) v = texto;
        else if (f->dataType() == data::FieldType::Integer) v = f->asInteger();
        else return false;
        return true;
    case T::tpInteger: v = f->asInteger(); return true;
    case T::tpBoolean: v = f->asBoolean(); return true;
    case T::tpDate:
        if (rtl::trim(texto).empty()) v = nullptr;
        else v = rtl::formatDateTime("dd-mm-yyyy", f->asDateTime());
        return true;
    case T::tpDateTime:
        // In the time pattern minutes are nn, since mm stands for the month in the date pattern.
        if (rtl::trim(texto).empty()) v = nullptr;
        else v = rtl::formatDateTime("dd-mm-yyyy", f->asDateTime()) + "T" + rtl::formatDateTime("hh:nn:ss.zzz", f->asDateTime());
        return true;
    case T::tpMoney:
        // The type test comes before the conversion, so a text column never reaches asFloat. The
        // result is a string with thousands grouping and exactly two decimals, so 0.5 ends up with
        // a leading zero and a trailing one.
        if (!flutuante(*f) && f->dataType() != data::FieldType::Integer) return false;
        v = rtl::formatFloat("#,##0.00", f->asFloat());
        return true;
    }
    return false;
}

// Entries for which valorMembro returns false are left out altogether, not written as null. If two
// entries share a member name, the later value replaces the earlier one.
json objeto(const data::Dataset& d, const MapaPlugBoleto& mapa) {
    json o = json::object();
    for (const auto& e : mapa) {
        json v;
        if (valorMembro(d, e, v)) o[e.NomeColunaAPI()] = v;
    }
    return o;
}

// Missing column and null value both read as an empty string, so callers need only one test for
// emptiness.
std::string campo(const data::Dataset& d, const char* nome) {
    const data::Field* f = d.findField(nome);
    return !f || f->isNull() ? std::string() : f->asString();
}

} // namespace

// Moves the cursor of titulos from the first row to the end and doesn't restore it. A null dataset
// returns an empty string, which is not JSON, while a dataset without rows returns "[]".
std::string GerarJSONBoletos(data::Dataset* titulos, const MapaPlugBoleto& mapa, data::Dataset* observacao) {
    if (!titulos) return {};
    json lista = json::array();
    for (titulos->first(); !titulos->eof(); titulos->next()) {
        json o = objeto(*titulos, mapa);
        std::string obs;
        // The observation is optional: a null pointer, or a dataset that isn't a Query and so has
        // no parameters to set, fails the cast and the title goes out without messages.
        if (auto* q = dynamic_cast<data::Query*>(observacao)) {
            // Bank and account can differ from title to title, so the query is closed, given this
            // row's values and reopened each time; only its first row is read.
            q->close();
            q->paramByName("BANCO").setValue(titulos->fieldValue("CODIGO_BANCO"));
            q->paramByName("SEQUENCIAL_CONTA_CORRENTE").setValue(titulos->fieldValue("SEQ_CONTA_CORRENTE_DEFAULT"));
            q->open();
            if (!q->isEmpty()) obs = campo(*q, "OBSERVACAO_BOLETO");
        }
        if (!rtl::trim(obs).empty()) {
            MarcadoresBoleto m;
            m.titulo = titulos->fieldValue("SEQUENCIAL_TITULO_RECEBER");
            // Each of these columns may be absent from the dataset, in which case the marker keeps
            // the default of MarcadoresBoleto.
            const data::Field* f;
            if ((f = titulos->findField("DESCONTO_ABATIMENTO"))) m.descontoAbatimento = f->asFloat();
            if ((f = titulos->findField("VALOR_MULTA"))) m.valorMulta = f->asFloat();
            if ((f = titulos->findField("DIAS_PROTESTO"))) m.diasProtesto = int(f->asInteger());
            m.gerarPadraoVariaveis = 1;
            int a = 0, p = 0;
            obs = SubstituiMarcadoresComuns(obs, m, a, p);
            const auto linhas = LinhasInstrucaoBoleto(obs, {});
            int n = 0;
            for (const auto& l : linhas) {
                const std::string t = TFMXUtils::RemoveAcento(l);
                if (t.empty()) continue;
                // The counter advances only for lines that are not empty, so member numbers have
                // no gaps: with lines "A", "" and "B", A becomes TituloMensagem01 and B becomes
                // TituloMensagem02.
                ++n;
                o[std::string("TituloMensagem0") + char('0' + n)] = t;
            }
        }
        lista.push_back(std::move(o));
    }
    // The library's dump throws when a string is not valid UTF-8, so column texts must already be
    // in that encoding.
    return lista.dump();
}

// Reads the row the dataset is on and never moves it.
std::string MontarImpressaoPlugBoleto(data::Dataset* titulo, const MapaPlugBoleto& mapa,
                                      const std::vector<std::string>& ids) {
    json o = json::object();
    for (const auto& e : mapa) {
        // Starting from 0 covers three cases: no dataset, an empty one, and a value valorMembro
        // declines. The result of that call can therefore be ignored, and every map entry appears
        // in the object.
        json v = 0;
        if (titulo && !titulo->isEmpty()) valorMembro(*titulo, e, v);
        o[e.NomeColunaAPI()] = v;
    }
    // Set after the map, so it comes last and would override a map entry of the same name. An
    // empty list gives an empty array.
    o["Boletos"] = ids;
    return o.dump();
}

std::string TFMXUtils::StringToHex(const std::string& s) {
    std::string h;
    // The unsigned type matters: with a signed char, bytes from 0x80 up would shift to a negative
    // index. Byte 0xE1 gives "E1".
    for (unsigned char c : s) {
        h += "0123456789ABCDEF"[c >> 4];
        h += "0123456789ABCDEF"[c & 15];
    }
    return h;
}

// Decodes pairs of digits, drops the first decoded byte and returns at most 100 bytes. For "00E1"
// the bytes are 00 and E1, and only E1 remains. A lone digit at the end is ignored.
std::string TFMXUtils::HexToString(const std::string& h) {
    std::string s;
    auto digito = [&](size_t i) {
        const char c = char(std::toupper(static_cast<unsigned char>(h[i])));
        const char* p = std::strchr("0123456789ABCDEF", c);
        // strchr also matches the terminating zero of the digit string, so a zero character needs
        // its own test. The error carries the whole pair containing the bad digit.
        if (!c || !p) throw rtl::ConvertError::integer(h.substr(i - i % 2, 2));
        return int(p - "0123456789ABCDEF");
    };
    for (size_t i = 0; i + 1 < h.size(); i += 2) s += char(digito(i) * 16 + digito(i + 1));
    if (!s.empty()) s.erase(0, 1);
    return s.substr(0, 100);
}

std::string TFMXUtils::ReplaceHexToString(std::string h) {
    // Each six-character escape shrinks to the single byte HexToString leaves. The search resumes
    // one position later, so a backslash produced by a replacement isn't taken as the start of
    // another escape. An escape cut short at the end of the text stays as it is.
    for (size_t p = h.find("\\u"); p != std::string::npos && p + 6 <= h.size(); p = h.find("\\u", p + 1))
        h.replace(p, 6, HexToString(h.substr(p + 2, 4)));
    return h;
}

// Only the double quotes go; the commas stay, so "a","b" becomes a,b.
std::string TFMXUtils::ReplaceCommaText(const std::string& lista) { return rtl::stringReplace(lista, "\"", "", rtl::ReplaceAll); }

std::string TFMXUtils::RemoveAcento(const std::string& texto) {
    const std::string base = rtl::removeAccents(texto);
    std::string r;
    for (size_t i = 0; i < base.size(); ++i) {
        unsigned char c = base[i];
        if (c < 0x80) {
            r += char(c);
            continue;
        }
        // Whatever is still outside ASCII after the accents are removed becomes one question mark
        // per character, not per byte: the loop skips the UTF-8 continuation bytes (10xxxxxx), so
        // a three-byte sequence yields a single mark.
        r += '?';
        while (i + 1 < base.size() && (static_cast<unsigned char>(base[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return r;
}
