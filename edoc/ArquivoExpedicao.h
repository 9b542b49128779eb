#pragma once
// The client's expedition file: the goods read at expedition written in the layout the
// plant configured for the client (KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC), as text ("T", "P",
// "F", "I"), JSON ("J") or CSV ("E"); and the small formatting and lookup routines the
// layout writers and the TX2 writers share. Numbers, dates and widths are formatted by
// the database, as the layouts' masks are Oracle masks.
#include <string>

#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"

namespace edoc {

/// @name Formatting by the database
/// TO_CHAR(TO_DATE(valor, 'DD/MM/YYYY HH24:MI:SS'), mascara), the mask's "," read as ".".
std::string formatarData(const std::string& valor, const std::string& mascara);
/// The number by an Oracle number mask ("FM" + mask, "," read as "." and "FM" dropped),
/// left-padded to the mask's length and trimmed; a mask written with "," gives ",".
std::string formatarNumero(const std::string& mascara, const data::Value& valor);
/// RPAD of the value (a blank when null or empty) to the length of the format text.
std::string formatarTextoLayout(const std::string& formato, const data::Value& valor);

/// @name Lookups
/// FORMATO of the layout (one letter); empty when the layout does not exist.
std::string retornaFormatoLayout(double id_layout);
/// The format of the layout's field at a 1-based position (fields in their ORDEM).
std::string formatoCampoLayout(double id_layout, int posicao);
/// The note's EFD model code, "55" when it has none.
std::string modeloDocumentoNota(double id_nota);
/// The coupon's model code on the given connection; empty when none.
std::string modeloDocumentoCupom(double id_cupom, const std::string& banco);
/// TIPO_DOCUMENTO of the NF-e (0 entry, 1 exit).
double tipoDocumentoNota(double id_nota);

/// A plain column name (a letter, then letters, digits and "_"): what a layout field may
/// name of the expedition view.
bool nomeColunaValido(const std::string& nome);

/// The data query of a layout over the note's expedition data: one column per field
/// (`campos`: CAMPO, DESCRICAO, in layout order), named by its description. A field that
/// names no plain column, or a description with a double quote, raises (and is the
/// current field).
void montarConsultaExpedicao(data::Query& dados, data::Dataset& campos, double id_nota_fiscal);

/// @name Writers
/// The field being written, as "position - column name" (for the caller's error message).
const std::string& campoAtualExpedicao();
/// The file extension of a format letter (".txt", ".json", ".csv"); empty for none.
std::string extensaoArquivoExpedicao(const std::string& formato);
/// Writes `dados` (one column per layout field, named by its description, in layout
/// order) to `arquivo` in the layout's format letter. Any other letter writes nothing.
/// Faults raise; campoAtualExpedicao() then names the field.
void gravarArquivoExpedicao(data::Dataset& dados, const std::string& formato, double id_layout,
                            const std::string& arquivo);
/// The text layouts: "F" fixed, "P" ";"-separated, "I" "|"-separated, "T" ","-separated.
/// Another letter writes an empty file.
void gerarArquivoExpedicaoTexto(data::Dataset& dados, const std::string& formato, double id_layout,
                                const std::string& arquivo);

} // namespace edoc
