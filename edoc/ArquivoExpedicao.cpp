/*
 * Builds the SELECT for one fiscal note from the rows of a file layout, and writes the resulting
 * rows as fixed-width text, delimited text, CSV or JSON. Column order ties the two halves
 * together: montarConsultaExpedicao selects columns in the order of its campos rows, and the
 * writers ask formatoCampoLayout for each format by 1-based position, so both must follow the
 * layout's ORDEM. Masks and padding are applied by Oracle functions selected from DUAL, so writing
 * a file also needs the database. A shared text names the field in work, for a caller to read
 * after an exception.
 */
#include "edoc/ArquivoExpedicao.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using U_KALDO::detail::valor;

namespace edoc {

namespace {

// Holds position and name, as "3 - CAMPO". It is one value for the whole module, not one per
// export, and it keeps its text when an exception leaves a writer.
std::string campoAtual;

std::string primeiraColuna(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// Case matters here, unlike the HORA tests, which upper-case the name first.
bool comeca(const std::string& nome, const char* prefixo) {
    return rtl::copy(nome, 1, rtl::length(prefixo)) == prefixo;
}

// Goes by the column's type and not its value, so a null in a number column still takes the
// numeric path.
bool numerica(const data::Field& f) {
    return f.dataType() == data::FieldType::Float || f.dataType() == data::FieldType::Currency ||
           f.dataType() == data::FieldType::Integer;
}

// Such a column prints its format as the content and its own value is ignored. The names tested
// are the headings that montarConsultaExpedicao gives from DESCRICAO, not the CAMPO names.
bool textoFixo(const std::string& nome) { return comeca(nome, "Texto Fixo"); }

// A text that reads as a date in the platform's short form, written with the format as a
// date mask; any other text as it is.
bool comoData(const std::string& texto, const std::string& formato, std::string& saida) {
    rtl::DateTime d;
    // saida is written only on success, so a caller keeps its own text when this returns false.
    if (texto.empty() || !rtl::tryStrToDate(texto, d)) return false;
    saida = rtl::formatDateTime(formato, d);
    return true;
}

// The number of a float column; a null with a format beginning with "9" is one blank.
std::string numeroDoCampo(const data::Field& f, const std::string& formato) {
    // A null under "999" gives one blank; under "000" it is formatted as zero and gives "000".
    if (f.isNull() && rtl::copy(formato, 1, 1) == "9") return " ";
    return formatarNumero(formato, f.isNull() ? Value(0.0) : f.value());
}

// Whole value of a field (format "F", and the first field of "P", "I" and the CSV).
std::string valorCompleto(const data::Field& f, const std::string& formato) {
    // Numbers leave here, so neither the date test nor the text mask below touches them.
    if (numerica(f)) return numeroDoCampo(f, formato);
    const std::string nome = f.fieldName();
    std::string t;
    std::string inicio = rtl::copy(formato, 1, 1);
    // The first match wins, so the order matters: a heading such as "Data Hora" takes the Data
    // branch and its layout is left to comoData, while "Hora Data" is formatted by formatarData.
    if (textoFixo(nome)) t = formato;
    else if (comeca(nome, "Data")) t = f.asString();
    else if (rtl::pos("HORA", rtl::upper(nome)) > 0) t = formatarData(f.asString(), formato);
    else if (inicio == "0" || inicio == "9") t = formatarNumero(formato, f.isNull() ? Value(0.0) : f.value());
    else t = formatarTextoLayout(formato, f.value());
    std::string data;
    // The test runs on the result of whichever branch was taken, not just on Data columns.
    if (comoData(t, formato, data)) return data;
    // A "9" marks the format as a text mask. Fixed texts are left out because their format is
    // content, and a 9 in it is just a digit to print.
    if (rtl::pos("9", formato) > 0 && !textoFixo(nome)) return rtl::formatMaskText(formato, t, U' ');
    return t;
}

// Short value of a field (the later fields of "P", "I", every field of "T").
std::string valorCurto(const data::Field& f, const std::string& formato, const std::string& letra) {
    if (numerica(f)) return numeroDoCampo(f, formato);
    const std::string nome = f.fieldName();
    std::string t;
    if (textoFixo(nome)) {
        t = formato;
        // A separator inside a fixed text would add a column to the line, so in "P" the text "A;B"
        // goes out as "A B".
        if (letra == "P") t = rtl::stringReplace(t, ";", " ", rtl::ReplaceAll);
        else if (letra == "I") t = rtl::stringReplace(t, "|", " ", rtl::ReplaceAll);
    } else if (rtl::pos("HORA", rtl::upper(nome)) > 0) {
        t = formatarData(f.asString(), formato);
    } else if (comeca(nome, "Zeros")) {
        t = formato;
    } else {
        // No padding is added here, unlike in valorCompleto: a delimited value keeps its own
        // length.
        t = rtl::stringReplace(f.asString(), ",", ".", rtl::ReplaceAll);
    }
    std::string data;
    if (comoData(t, formato, data)) return data;
    if (letra != "T" && rtl::pos("9", formato) > 0 && !textoFixo(nome)) return rtl::formatMaskText(formato, t, U' ');
    return t;
}

// Called before the value is formatted, so a failure in the formatting queries is reported against
// the right field.
void marcaCampo(int posicao, const data::Field& f) { campoAtual = rtl::intToStr(posicao) + " - " + f.fieldName(); }

std::ofstream cria(const std::string& arquivo) {
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    if (!out) throw rtl::Exception("Não foi possível criar o arquivo " + arquivo + ".");
    return out;
}

void grava(std::ofstream& out, const std::string& texto) {
    out << texto;
    // Flushing after each piece makes a failed write show at once, while campoAtual still names a
    // field close to it.
    out.flush();
    if (!out) throw rtl::Exception("Erro de gravação no arquivo de expedição.");
}

void gravarCSV(data::Dataset& dados, double id_layout, const std::string& arquivo) {
    std::ofstream out = cria(arquivo);
    const int n = dados.fieldCount();
    std::string cabecalho;
    // The headings come from the columns and not from the rows, so an empty result still gives a
    // file with its heading line.
    for (int i = 0; i < n; ++i) cabecalho += (i ? ";" : "") + dados.field(i).fieldName();
    grava(out, cabecalho + "\r\n");
    for (dados.first(); !dados.eof(); dados.next()) {
        std::string linha;
        for (int i = 0; i < n; ++i) {
            data::Field& f = dados.field(i);
            marcaCampo(i + 1, f);
            // a float keeps its one blank for a null; the other values are trimmed
            std::string v = valorCompleto(f, formatoCampoLayout(id_layout, i + 1));
            linha += (i ? ";" : "") + (numerica(f) ? v : rtl::trim(v));
        }
        grava(out, linha + "\r\n");
    }
}

void gravarJSON(data::Dataset& dados, double id_layout, const std::string& arquivo) {
    // The ordered variant keeps members in insertion order, which is the layout's order; the plain
    // json type would sort them by name.
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    const int n = dados.fieldCount();
    for (dados.first(); !dados.eof(); dados.next()) {
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        for (int i = 0; i < n; ++i) {
            data::Field& f = dados.field(i);
            marcaCampo(i + 1, f);
            std::string formato = formatoCampoLayout(id_layout, i + 1);
            if (numerica(f)) {
                // Numbers stay JSON numbers and their layout format is not applied; a null becomes
                // 0.
                objeto[f.fieldName()] = f.isNull() ? 0.0 : f.asFloat();
                continue;
            }
            std::string t = textoFixo(f.fieldName()) ? formato : f.asString();
            std::string data;
            objeto[f.fieldName()] = comoData(t, formato, data) ? data : t;
        }
        lista.push_back(std::move(objeto));
    }
    // The file is created only after every row has been read and formatted, so a failure before
    // this point leaves an existing file as it was. The CSV and text writers empty it first.
    std::ofstream out = cria(arquivo);
    grava(out, lista.dump());
}

} // namespace

// Formatting ----------------------------------------------------------------------

std::string formatarData(const std::string& texto, const std::string& mascara) {
    // The text must be day first, as "31/12/2024 08:30:00"; with the mask "HH24:MI" that gives
    // "08:30".
    return primeiraColuna(valor({"SELECT TO_CHAR(TO_DATE(:VALOR, 'DD/MM/YYYY HH24:MI:SS'), :MASCARA) FROM DUAL"},
                                {{"VALOR", Value(texto)},
                                 {"MASCARA", Value(rtl::stringReplace(mascara, ",", ".", rtl::ReplaceAll))}}));
}

std::string formatarNumero(const std::string& mascara, const Value& v) {
    std::string m = rtl::stringReplace(mascara, ",", ".", rtl::ReplaceAll);
    // The statement adds FM itself. A second FM in the mask would switch the modifier off again
    // and would also count in the LPAD length.
    m = rtl::stringReplace(m, "FM", "", rtl::ReplaceAll);
    data::Query q;
    // For mask "000,00" and 12.5, the mask becomes "000.00", TO_CHAR gives "012.50", and the comma
    // is put back below: "012,50". With "99990" and 7 the padding blanks are trimmed and "7"
    // remains. A value too large for the mask comes back as # signs.
    q.sql = {"SELECT TRIM(LPAD(TO_CHAR(:VALOR, 'FM' || :MASCARA), LENGTH(TO_CHAR(:MASCARA)))) FROM DUAL"};
    q.paramByName("VALOR").setFloat(data::valueAsFloat(v));
    q.paramByName("MASCARA").setString(m);
    q.open();
    std::string r = q.isEmpty() ? std::string() : q.field(0).asString();
    if (rtl::pos(",", mascara) > 0) r = rtl::stringReplace(r, ".", ",", rtl::ReplaceAll);
    return r;
}

std::string formatarTextoLayout(const std::string& formato, const Value& v) {
    // Oracle's RPAD of a null or empty text is null, which would lose the column's width; one
    // blank lets it be padded in full.
    std::string texto = v.isNull() || data::valueAsString(v).empty() ? std::string(" ") : data::valueAsString(v);
    // Only the length of the format counts. With "XXXXX", "AB" is padded to five characters and
    // "ABCDEFG" is cut to "ABCDE".
    return primeiraColuna(valor({"SELECT RPAD(:VALOR, :TAMANHO) FROM DUAL"},
                                {{"VALOR", Value(texto)}, {"TAMANHO", Value(std::int64_t(rtl::length(formato)))}}));
}

// Lookups -------------------------------------------------------------------------

std::string retornaFormatoLayout(double id_layout) {
    return primeiraColuna(valor({"SELECT FORMATO FROM KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC",
                                 " WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :PARAMETRO"},
                                {{"PARAMETRO", Value(id_layout)}}));
}

// Numbering the rows makes gaps in ORDEM harmless: 10, 20, 30 become 1, 2, 3. The join drops
// fields absent from the view and they take no number, so the rows given to
// montarConsultaExpedicao must leave them out too. The writers call this for each field of each
// row.
std::string formatoCampoLayout(double id_layout, int posicao) {
    // Q_LocalizaFormatoCampo: the layout's fields numbered in their order.
    return primeiraColuna(valor({"SELECT FORMATO FROM (",
                                 "  SELECT ROW_NUMBER() OVER (ORDER BY C.ORDEM) NUMERO,",
                                 "         C.CAMPO, C.FORMATO, C.ORDEM, D.DESCRICAO, D.PERMITE_EDICAO",
                                 "    FROM KALDO_VEN.LAYOUT_EXP_REC_CAMPOS C",
                                 "    JOIN KALDO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP D ON D.CAMPO = C.CAMPO",
                                 "   WHERE C.ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT) X",
                                 " WHERE NUMERO = :VALOR"},
                                {{"ID_LAYOUT", Value(id_layout)}, {"VALOR", Value(std::int64_t(posicao))}}));
}

std::string modeloDocumentoNota(double id_nota) {
    std::string m = primeiraColuna(valor({"SELECT NVL(M.CODIGO_MODELO, '55') FROM KALDO_NFE.NOTA_FISCAL N",
                                          "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD M ON M.CODIGO_MODELO = N.MODELO",
                                          " WHERE N.ID_NOTA_FISCAL = :ID"},
                                         {{"ID", Value(id_nota)}}));
    // The NVL covers a note whose model has no match in the table; this covers an empty answer.
    return m.empty() ? std::string("55") : m;
}

std::string modeloDocumentoCupom(double id_cupom, const std::string& banco) {
    data::Query q(banco);
    q.sql = {"SELECT M.CODIGO FROM KALDO_PDV.CUPOM C",
             "  JOIN KALDO_PDV.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = C.ID_MODELO_DOCUMENTO_EFD",
             " WHERE C.ID_CUPOM = :ID_CUPOM"};
    q.paramByName("ID_CUPOM").setFloat(id_cupom);
    q.open();
    // There is no default model here, unlike for a note: a receipt that is not found gives an
    // empty text.
    return q.isEmpty() ? std::string() : q.field(0).asString();
}

double tipoDocumentoNota(double id_nota) {
    return data::valueAsFloat(
        valor({"SELECT TIPO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID"}, {{"ID", Value(id_nota)}}));
}

// Writers -------------------------------------------------------------------------

bool nomeColunaValido(const std::string& nome) {
    if (nome.empty() || nome.size() > 128) return false;
    for (size_t i = 0; i < nome.size(); ++i) {
        char c = nome[i];
        bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // The first character must be a letter, so "V_1" passes while "_A", "1A", "A.B" and
        // accented letters fail.
        if (!(letra || c == '_' || (i > 0 && c >= '0' && c <= '9')) || (i == 0 && !letra)) return false;
    }
    return true;
}

// Only prepares the statement and its parameter; opening the query is left to the caller.
void montarConsultaExpedicao(data::Query& dados, data::Dataset& campos, double id_nota_fiscal) {
    campoAtual.clear();
    dados.close();
    dados.sql.clear();
    dados.sql.add("SELECT");
    int posicao = 0;
    for (campos.first(); !campos.eof(); campos.next()) {
        const std::string campo = campos.fieldByName("CAMPO").asString();
        const std::string descricao = campos.fieldByName("DESCRICAO").asString();
        ++posicao;
        campoAtual = rtl::intToStr(posicao) + " - " + campo;
        // Layout rows reach the statement only as a plain column name and a quoted heading.
        if (!nomeColunaValido(campo) || descricao.find('"') != std::string::npos)
            throw rtl::Exception("Campo ou descrição inválidos no Layout de Arquivo Expedição/Recepção.");
        // The quoted heading becomes the field name, and the writers choose the formatting by its
        // first words.
        dados.sql.add((posicao == 1 ? "  TMP." : " ,TMP.") + campo + " AS \"" + descricao + "\"");
    }
    dados.sql.add("  FROM (SELECT V.* FROM KALDO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC V");
    dados.sql.add("         WHERE V.ID_NOTA_FISCAL = :ID_NOTA_FISCAL) TMP");
    dados.paramByName("ID_NOTA_FISCAL").setFloat(id_nota_fiscal);
    // Reached only on success; after a rejected row the text still names that row.
    campoAtual.clear();
}

// The reference follows the shared text, so copy it if it must outlast the next export.
const std::string& campoAtualExpedicao() { return campoAtual; }

std::string extensaoArquivoExpedicao(const std::string& formato) {
    if (formato == "T" || formato == "P" || formato == "F" || formato == "I") return ".txt";
    if (formato == "J") return ".json";
    if (formato == "E") return ".csv";
    // An empty extension also serves gravarArquivoExpedicao as the sign of an unknown format.
    return {};
}

void gravarArquivoExpedicao(data::Dataset& dados, const std::string& formato, double id_layout,
                            const std::string& arquivo) {
    campoAtual.clear();
    // "J" and "E" must be tested first, since the extension test accepts them too and would send
    // them to the text writer. An unknown letter creates no file.
    if (formato == "J") gravarJSON(dados, id_layout, arquivo);
    else if (formato == "E") gravarCSV(dados, id_layout, arquivo);
    else if (!extensaoArquivoExpedicao(formato).empty()) gerarArquivoExpedicaoTexto(dados, formato, id_layout, arquivo);
}

void gerarArquivoExpedicaoTexto(data::Dataset& dados, const std::string& formato, double id_layout,
                                const std::string& arquivo) {
    std::ofstream out = cria(arquivo);
    const bool conhecido = formato == "F" || formato == "P" || formato == "I" || formato == "T";
    if (!conhecido) return;
    // "F" has no separator: the padding alone keeps each column in its place, so its values are
    // not trimmed below.
    const std::string separador = formato == "P" ? ";" : formato == "I" ? "|" : formato == "T" ? "," : "";
    const int n = dados.fieldCount();
    for (dados.first(); !dados.eof(); dados.next()) {
        for (int p = 1; p <= n; ++p) {
            data::Field& f = dados.field(p - 1);
            marcaCampo(p, f);
            std::string fmt = formatoCampoLayout(id_layout, p);
            std::string v;
            if (formato == "F") {
                v = valorCompleto(f, fmt);
            } else if (formato == "T") {
                v = valorCurto(f, fmt, formato);
                // Commas left in a later value become points, so that they are not taken for the
                // separator.
                if (p > 1) v = separador + rtl::trim(rtl::stringReplace(v, ",", ".", rtl::ReplaceAll));
                else v = rtl::trim(v);
            } else {
                // The first field is formatted by valorCompleto and the later ones by valorCurto;
                // trimming removes the padding that a delimited line does not need.
                v = p == 1 ? rtl::trim(valorCompleto(f, fmt)) : separador + rtl::trim(valorCurto(f, fmt, formato));
            }
            grava(out, v);
        }
        grava(out, "\r\n");
    }
}

} // namespace edoc
