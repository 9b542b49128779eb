// The documents a purchase invoice relates to ("Documentos Relacionados"): incoming and
// outgoing invoices, producer invoices and CT-e, each row edited in the related-document
// window and checked here before it is saved.
#include <cmath>
#include <map>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"
#include "purchases/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"

using data::Value;
using nota_entrada::consulta;
using nota_entrada::fonte;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;
using purchases::editando;

namespace {

// A null flag, amount or count is read as zero, so an option never filled in behaves as switched
// off.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// Shows the box and leaves by Abort. Called from beforePost, it goes out before the row is posted,
// and no code after it runs.
[[noreturn]] void recusa(const std::string& msg, ui::MsgType tipo = ui::MsgType::Information) {
    ui::messageDlg(msg, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Gives an empty string for a column the dataset lacks, for a null and for blanks alone, so
// callers need a single test for "not filled in".
std::string textoCampo(const data::Dataset& d, const char* campo) {
    const data::Field* f = d.findField(campo);
    return f && !f->isNull() ? rtl::trim(f->asString()) : std::string();
}


// The columns of the related-document list, in order; a branch gives the expressions it has.
const char* const kColunas[] = {
    "ID_NOTA_ENTRADA_DOCUMENTOS", "SEQUENCIAL_NOTA_ENTRADA", "TIPO", "DESCRICAO_TIPO", "ESPECIE", "SERIE",
    "NUMERO_DOCUMENTO", "DATA_EMISSAO", "DATA_ENTRADA", "CLIENTE_FORNECEDOR", "VALOR_TOTAL", "CODIGO_FORNECEDOR",
    "CODIGO_ENTIDADE", "DESCRICAO_FORNECEDOR", "DESCRICAO_NOTA", "ID_RECEBIMENTO_GADO", "ID_NOTA_FISCAL_PRODUTOR",
    "SEQUENCIAL_NOTA_SAIDA", "NOTA_ENTRADA_RELACIONADA", "NOTA_SAIDA_RELACIONADA", "SEQUENCIAL_ROMANEIO",
    "VALOR_FRETE", "CHAVE_ACESSO", "VALOR_RATEIO", "NP_MODELO_DOCUMENTO_FISCAL", "NP_ID_PROPRIEDADE_RURAL",
    "DESC_PROPRIEDADE_RURAL", "NP_ID_ENTIDADE", "ID_CTE", "MODELO"};

// One branch of the list: the row's own columns unless `expressoes` gives another.
std::string ramo(std::map<std::string, std::string> expressoes, const std::string& origem) {
    // The default expression of each column, read from the related-document row itself. Freight
    // defaults to 0 so that its column and sum work in branches that have none.
    const std::map<std::string, std::string> daLinha = {
        {"ID_NOTA_ENTRADA_DOCUMENTOS", "D.ID_NOTA_ENTRADA_DOCUMENTOS"}, {"SEQUENCIAL_NOTA_ENTRADA", "D.SEQUENCIAL_NOTA_ENTRADA"},
        {"TIPO", "D.TIPO"}, {"ESPECIE", "D.ESPECIE"}, {"SERIE", "D.SERIE"}, {"NUMERO_DOCUMENTO", "D.NUMERO_DOCUMENTO"},
        {"DATA_EMISSAO", "D.DATA_EMISSAO"}, {"ID_RECEBIMENTO_GADO", "D.ID_RECEBIMENTO_GADO"},
        {"ID_NOTA_FISCAL_PRODUTOR", "D.ID_NOTA_FISCAL_PRODUTOR"}, {"NOTA_ENTRADA_RELACIONADA", "D.NOTA_ENTRADA_RELACIONADA"},
        {"NOTA_SAIDA_RELACIONADA", "D.NOTA_SAIDA_RELACIONADA"}, {"SEQUENCIAL_ROMANEIO", "D.SEQUENCIAL_ROMANEIO"},
        {"VALOR_FRETE", "0"}, {"CHAVE_ACESSO", "D.CHAVE_ACESSO"}, {"VALOR_RATEIO", "NVL(D.VALOR_RATEIO, 0)"},
        {"NP_MODELO_DOCUMENTO_FISCAL", "D.NP_MODELO_DOCUMENTO_FISCAL"},
        {"NP_ID_PROPRIEDADE_RURAL", "D.NP_ID_PROPRIEDADE_RURAL"}, {"NP_ID_ENTIDADE", "D.NP_ID_ENTIDADE"},
        {"ID_CTE", "D.ID_CTE"}, {"MODELO", "D.MODELO"}};
    std::string sql = "SELECT ";
    bool primeira = true;
    // The order comes from kColunas and not from the maps, because UNION ALL pairs columns by
    // position. A branch that listed them in another order would put values under the wrong names.
    for (const char* c : kColunas) {
        auto e = expressoes.find(c);
        auto l = daLinha.find(c);
        // The branch's own expression wins, then the row's column, then NULL. DATA_ENTRADA, for
        // example, is given by the incoming-invoice branches and comes out as "NULL DATA_ENTRADA"
        // in the others. A new column in kColunas therefore needs no change in branches that lack
        // it.
        std::string x = e != expressoes.end() ? e->second : l != daLinha.end() ? l->second : "NULL";
        sql += (primeira ? "" : ", ") + x + " " + c;
        primeira = false;
    }
    return sql + " FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D " + origem;
}

// Incoming, outgoing and producer invoices (and documents not found) are the rows that
// are neither CT-e nor typed producer invoices.
const char kDocumento[] = " AND D.TIPO <> 'C' AND NOT " "(D.TIPO = 'P' OR (D.TIPO = 'I' AND D.NP_ID_ENTIDADE IS NOT NULL))";
// This is the WHERE of each branch; kDocumento and the other conditions begin with AND and can
// only follow it.
const char kDaNota[] = " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";

// The label depends on the row's TIPO: with 'I' it reads "Inconsistência" whatever the branch,
// otherwise the given text. The text goes into the SQL between quotes, so it must not hold a quote
// itself.
std::string rotulo(const char* texto) {
    return std::string("DECODE(D.TIPO, 'I', 'Inconsistência', '") + texto + "')";
}

// Builds the list as eight SELECTs joined by UNION ALL, one for each way a row can be linked. The
// stored row often holds little more than the link, so number, date, value and name are read from
// the linked document. The inner join or the condition of a branch decides which rows it shows.
std::vector<std::string> sqlDocumentosRelacionados() {
    // The inner join keeps only rows linked to an incoming invoice. The electronic invoice is
    // optional, and without it the access key falls back to the one kept on the incoming invoice.
    const std::string notaEntrada =
        "JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = D.NOTA_ENTRADA_RELACIONADA "
        "LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL ";
    std::map<std::string, std::string> entrada = {
        {"DESCRICAO_TIPO", rotulo("Entrada")}, {"ESPECIE", "NE.ESPECIE"}, {"SERIE", "NE.SERIE"},
        {"NUMERO_DOCUMENTO", "NE.NOTA_ENTRADA"}, {"DATA_EMISSAO", "NE.DATA_EMISSAO"}, {"DATA_ENTRADA", "NE.DATA_ENTRADA"},
        {"VALOR_TOTAL", "NE.VALOR_TOTAL"}, {"CHAVE_ACESSO", "NVL(NF.CHAVE_ACESSO, NE.CHAVE_ACESSO_NFE)"}};
    // An incoming invoice can come from a customer or from a supplier. Each case gets a copy of
    // the common expressions and its own inner join, so a row shows up where its invoice has that
    // partner.
    auto doCliente = entrada;
    doCliente["CLIENTE_FORNECEDOR"] = "C.RAZAO_SOCIAL";
    doCliente["CODIGO_FORNECEDOR"] = "C.CGC";
    auto doFornecedor = entrada;
    doFornecedor["CLIENTE_FORNECEDOR"] = "F.RAZAO_SOCIAL";
    doFornecedor["CODIGO_FORNECEDOR"] = "F.CGC";
    doFornecedor["DESCRICAO_FORNECEDOR"] = "F.RAZAO_SOCIAL";
    // the freight of the distinct purchase orders the related incoming invoices deliver
    doFornecedor["VALOR_FRETE"] =
        "(SELECT NVL(SUM(O.FRETE), 0) FROM KALDO_MAT.ORDEM_COMPRA O WHERE EXISTS (SELECT 1"
        " FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E JOIN KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D2"
        " ON D2.NOTA_ENTRADA_RELACIONADA = E.SEQUENCIAL_NOTA_ENTRADA"
        " WHERE D2.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA AND E.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA"
        " AND E.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA))";
    // The freight comes from the sales order, and an invoice without an order shows 0. The row's
    // own load list is preferred to the invoice's, since relacionaNotasRomaneio may have stored
    // the master load list there.
    std::map<std::string, std::string> saida = {
        {"DESCRICAO_TIPO", rotulo("Saída")}, {"ESPECIE", "NS.ESPECIE"}, {"SERIE", "NS.SERIE"},
        {"NUMERO_DOCUMENTO", "NS.NOTA_SAIDA"}, {"DATA_EMISSAO", "NS.DATA_EMISSAO"},
        {"CLIENTE_FORNECEDOR", "CS.RAZAO_SOCIAL"}, {"VALOR_TOTAL", "NS.VALOR_TOTAL"},
        {"SEQUENCIAL_NOTA_SAIDA", "NS.SEQUENCIAL_NOTA_SAIDA"},
        {"SEQUENCIAL_ROMANEIO", "NVL(D.SEQUENCIAL_ROMANEIO, NS.SEQUENCIAL_ROMANEIO)"},
        {"VALOR_FRETE", "NVL(PE.VALOR_FRETE_PAGAR, 0)"}, {"CHAVE_ACESSO", "NFS.CHAVE_ACESSO"}};
    // MIN makes the subquery return a single value even when several suppliers share the
    // producer's entity; without it such a case would end in a database error.
    const std::string fornecedorDoProdutor = "(SELECT MIN(FP.%s) FROM KALDO_MAT.FORNECEDOR FP WHERE FP.ID_ENTIDADE = NP.ID_ENTIDADE)";
    // Works on a copy of the template, so each call still finds the %s to replace with its column.
    auto doProdutor = [&](const char* coluna) {
        std::string s = fornecedorDoProdutor;
        return s.replace(s.find("%s"), 2, coluna);
    };
    std::map<std::string, std::string> produtor = {
        {"DESCRICAO_TIPO", rotulo("Recebimento")}, {"ESPECIE", "NP.ESPECIE"}, {"SERIE", "NP.SERIE"},
        {"NUMERO_DOCUMENTO", "NP.NUMERO"}, {"DATA_EMISSAO", "NP.DATA_EMISSAO"}, {"VALOR_TOTAL", "NP.VALOR_TOTAL"},
        {"CLIENTE_FORNECEDOR", doProdutor("RAZAO_SOCIAL")}, {"CODIGO_FORNECEDOR", doProdutor("CGC")},
        {"DESCRICAO_FORNECEDOR", doProdutor("RAZAO_SOCIAL")},
        {"DESCRICAO_NOTA", "NP.NUMERO || ' - ' || TO_CHAR(NP.DATA_EMISSAO, 'DD/MM/YYYY')"}};
    // without a reception of its own: the first reception of the producer invoice's cattle order
    auto semRecebimento = produtor;
    // Used twice below, for the reception's key and for its freight, so that both speak of the
    // same reception. MIN picks the lowest key when the order has several.
    const std::string primeiro = "(SELECT MIN(R1.ID_RECEBIMENTO_GADO) FROM KALDO_PEC.RECEBIMENTO_GADO R1"
                                 " WHERE R1.ID_ORDEM_COMPRA_GADO = NP.ID_ORDEM_COMPRA_GADO)";
    semRecebimento["ID_RECEBIMENTO_GADO"] = primeiro;
    // The outer NVL also covers an order without a reception, where the subquery gives no row.
    semRecebimento["VALOR_FRETE"] = "NVL((SELECT R2.VALOR_FRETE FROM KALDO_PEC.RECEBIMENTO_GADO R2"
                                    " WHERE R2.ID_RECEBIMENTO_GADO = " + primeiro + "), 0)";
    auto comRecebimento = produtor;
    comRecebimento["VALOR_FRETE"] = "NVL(RG.VALOR_FRETE, 0)";
    // These rows have no link to read from, so the data kept on the row itself are shown, and the
    // description tells which kind of document was not found.
    std::map<std::string, std::string> naoEncontrado = {
        {"DESCRICAO_TIPO", rotulo("Recebimento")},
        {"DESCRICAO_FORNECEDOR", "DECODE(D.MODELO, 'NFP', 'NFP não encontrada', 'nfe não encontrada')"}};
    // A typed producer invoice has no document behind it: species, number and date come from the
    // row, and its apportioned value also serves as the document's value. The outer joins keep it
    // visible without an entity or property.
    std::map<std::string, std::string> digitada = {
        {"DESCRICAO_TIPO", rotulo("Nota Fiscal Produtor")}, {"CLIENTE_FORNECEDOR", "EN.NOME"},
        {"CODIGO_FORNECEDOR", "EN.CPF_CNPJ"}, {"CODIGO_ENTIDADE", "EN.CODIGO_ENTIDADE"},
        {"VALOR_TOTAL", "D.VALOR_RATEIO"}, {"DESC_PROPRIEDADE_RURAL", "PR.DESCRICAO"}};
    // The partner shown is the supplier or customer of the purchase invoice being edited, reached
    // through N0; document data come from the CT-e.
    std::map<std::string, std::string> cte = {
        {"DESCRICAO_TIPO", "'CT-e'"}, {"ESPECIE", "CT.ESPECIE"}, {"SERIE", "CT.SERIE"},
        {"NUMERO_DOCUMENTO", "CT.NUMERO_DOCUMENTO"}, {"DATA_EMISSAO", "CT.DATA_EMISSAO"},
        {"CHAVE_ACESSO", "CT.CHAVE_ACESSO"}, {"CLIENTE_FORNECEDOR", "NVL(F0.RAZAO_SOCIAL, C0.RAZAO_SOCIAL)"},
        {"CODIGO_FORNECEDOR", "NVL(F0.CGC, C0.CGC)"}};
    // Shared by the branches that show neither CT-e nor typed producer invoices, so that those
    // rows do not appear twice. The two reception branches are kept apart in the same way: one
    // asks for an empty ID_RECEBIMENTO_GADO, the other joins on it. The outer SELECT lets one
    // ORDER BY sort the rows of all branches.
    const std::string documento = std::string(kDaNota) + kDocumento;
    return {"/*PRG #1754*/ SELECT * FROM (",
            ramo(doCliente, notaEntrada + "JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NE.CODIGO_CLIENTE" + documento),
            "UNION ALL",
            ramo(doFornecedor,
                 notaEntrada + "JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR" + documento),
            "UNION ALL",
            ramo(saida, "JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = D.NOTA_SAIDA_RELACIONADA"
                        " LEFT JOIN KALDO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO"
                        " LEFT JOIN KALDO_FIN.CLIENTE CS ON CS.CODIGO_CLIENTE = NS.CODIGO_CLIENTE"
                        " LEFT JOIN KALDO_NFE.NOTA_FISCAL NFS ON NFS.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL" + documento),
            "UNION ALL",
            ramo(semRecebimento, "JOIN KALDO_PEC.NOTA_FISCAL_PRODUTOR NP ON NP.ID_NOTA_FISCAL_PRODUTOR = D.ID_NOTA_FISCAL_PRODUTOR" +
                                     documento + " AND D.ID_RECEBIMENTO_GADO IS NULL"),
            "UNION ALL",
            ramo(comRecebimento, "JOIN KALDO_PEC.NOTA_FISCAL_PRODUTOR NP ON NP.ID_NOTA_FISCAL_PRODUTOR = D.ID_NOTA_FISCAL_PRODUTOR"
                                 " JOIN KALDO_PEC.RECEBIMENTO_GADO RG ON RG.ID_RECEBIMENTO_GADO = D.ID_RECEBIMENTO_GADO" +
                                     documento),
            "UNION ALL",
            ramo(naoEncontrado, documento + " AND D.NOTA_ENTRADA_RELACIONADA IS NULL AND D.NOTA_SAIDA_RELACIONADA IS NULL"
                                            " AND D.ID_NOTA_FISCAL_PRODUTOR IS NULL"),
            "UNION ALL",
            ramo(digitada, "LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = D.NP_ID_ENTIDADE"
                           " LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = D.NP_ID_PROPRIEDADE_RURAL" +
                               std::string(kDaNota) + " AND (D.TIPO = 'P' OR (D.TIPO = 'I' AND D.NP_ID_ENTIDADE IS NOT NULL))"),
            "UNION ALL",
            ramo(cte, "JOIN KALDO_FIS.CTE CT ON CT.ID_CTE = D.ID_CTE"
                      " JOIN KALDO_MAT.NOTA_ENTRADA N0 ON N0.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA"
                      " LEFT JOIN KALDO_MAT.FORNECEDOR F0 ON F0.CODIGO_FORNECEDOR = N0.CODIGO_FORNECEDOR"
                      " LEFT JOIN KALDO_FIN.CLIENTE C0 ON C0.CODIGO_CLIENTE = N0.CODIGO_CLIENTE" +
                          std::string(kDaNota) + " AND D.TIPO = 'C'"),
            ") ORDER BY ID_NOTA_ENTRADA_DOCUMENTOS"};
}
} // namespace

// Sets up the query with its write statements and rules, then the type box, buttons, grid and
// popup menu. A row is added or changed in a window made for that one use; afterInsert fills its
// defaults, beforePost completes and checks it, and reabreDocumentos reads the list again. The
// type chosen on the invoice (NE, NS, RG, NP or CT) steers the defaults, the visible columns and
// the checks.
void TF_Nota_Entrada_Detalhe_Novo::criaDocumentos() {
    q_DocumentosRelacionados = consulta(*this, "q_DocumentosRelacionados", sqlDocumentosRelacionados());
    DS_DocumentosRelacionados = fonte(*this, "DS_DocumentosRelacionados", q_DocumentosRelacionados);
    UPD_DocumentosRelacionados = create<data::UpdateSql>("UPD_DocumentosRelacionados");
    // A related key of 0 is saved as null: beforePost writes 0 into the link that does not apply.
    // Species, series, number, key, date and the NP_ columns are saved only for TIPO 'P', the
    // typed producer invoices. For other types these columns show data of the linked document, and
    // saving them would leave a copy that can become outdated.
    UPD_DocumentosRelacionados->insertSql = {
        "/*PRG #1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA,",
        "  NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO, TIPO, VALOR_RATEIO,",
        "  SEQUENCIAL_ROMANEIO, ESPECIE, SERIE, NUMERO_DOCUMENTO, CHAVE_ACESSO, DATA_EMISSAO, NP_ID_ENTIDADE,",
        "  NP_ID_PROPRIEDADE_RURAL, NP_MODELO_DOCUMENTO_FISCAL, ID_CTE)",
        "VALUES (:ID_NOTA_ENTRADA_DOCUMENTOS, :SEQUENCIAL_NOTA_ENTRADA, DECODE(:NOTA_ENTRADA_RELACIONADA, 0, NULL,",
        "  :NOTA_ENTRADA_RELACIONADA), DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, :NOTA_SAIDA_RELACIONADA),",
        "  :ID_NOTA_FISCAL_PRODUTOR, :ID_RECEBIMENTO_GADO, :TIPO, :VALOR_RATEIO, :SEQUENCIAL_ROMANEIO,",
        "  DECODE(:TIPO, 'P', :ESPECIE, NULL), DECODE(:TIPO, 'P', :SERIE, NULL), DECODE(:TIPO, 'P', :NUMERO_DOCUMENTO, NULL),",
        "  DECODE(:TIPO, 'P', :CHAVE_ACESSO, NULL), DECODE(:TIPO, 'P', :DATA_EMISSAO, NULL),",
        "  DECODE(:TIPO, 'P', :NP_ID_ENTIDADE, NULL), DECODE(:TIPO, 'P', :NP_ID_PROPRIEDADE_RURAL, NULL),",
        "  DECODE(:TIPO, 'P', :NP_MODELO_DOCUMENTO_FISCAL, NULL), :ID_CTE)"};
    // Follows the same rules as the insert, so a change in one statement belongs in the other too.
    // A row whose type is no longer 'P' loses its typed columns here.
    UPD_DocumentosRelacionados->modifySql = {
        "/*PRG #1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS SET",
        "  NOTA_ENTRADA_RELACIONADA = DECODE(:NOTA_ENTRADA_RELACIONADA, 0, NULL, :NOTA_ENTRADA_RELACIONADA),",
        "  NOTA_SAIDA_RELACIONADA = DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, :NOTA_SAIDA_RELACIONADA),",
        "  ID_NOTA_FISCAL_PRODUTOR = :ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO = :ID_RECEBIMENTO_GADO, TIPO = :TIPO,",
        "  VALOR_RATEIO = :VALOR_RATEIO, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
        "  ESPECIE = DECODE(:TIPO, 'P', :ESPECIE, NULL), SERIE = DECODE(:TIPO, 'P', :SERIE, NULL),",
        "  NUMERO_DOCUMENTO = DECODE(:TIPO, 'P', :NUMERO_DOCUMENTO, NULL), CHAVE_ACESSO = DECODE(:TIPO, 'P', :CHAVE_ACESSO, NULL),",
        "  DATA_EMISSAO = DECODE(:TIPO, 'P', :DATA_EMISSAO, NULL), NP_ID_ENTIDADE = DECODE(:TIPO, 'P', :NP_ID_ENTIDADE, NULL),",
        "  NP_ID_PROPRIEDADE_RURAL = DECODE(:TIPO, 'P', :NP_ID_PROPRIEDADE_RURAL, NULL),",
        "  NP_MODELO_DOCUMENTO_FISCAL = DECODE(:TIPO, 'P', :NP_MODELO_DOCUMENTO_FISCAL, NULL), ID_CTE = :ID_CTE",
        " WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :OLD_ID_NOTA_ENTRADA_DOCUMENTOS"};
    // The list is a union of joins and cannot be written through directly; its cached changes go
    // through the update object.
    q_DocumentosRelacionados->setCachedUpdates(true);
    q_DocumentosRelacionados->setUpdateObject(UPD_DocumentosRelacionados);
    q_DocumentosRelacionados->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_RATEIO"}) d.fieldByName(c).setDisplayFormat("0.00");
    };
    q_DocumentosRelacionados->afterInsert = [this](data::Dataset& d) {
        // The key is taken at once and not at save time, because validaValorRateioDocRel uses it
        // to leave the row itself out of its sum.
        d.fieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").setInteger(U_KALDO::ProximoSequencial("kaldo_mat.sq_nota_entrada_documentos"));
        // With manual apportionment the part of the invoice still open is proposed, for example
        // 450.00 when 550.00 of 1000.00 is already related.
        if (numero(campo("RATEIO_MANUAL")) == 1) d.fieldByName("VALOR_RATEIO").setFloat(retornaValorPendenteRel());
        if (texto("TIPO_DOCUMENTOS_RELACIONADOS") == "NP") {
            d.fieldByName("ESPECIE").setString("NFP");
            // Farmer and property are proposed only as a pair. If the invoice lacks one of them
            // both are left empty, as a property without its farmer would not pass
            // validaNotaProdutor.
            if (campo("CODIGO_FORNECEDOR").isNull() || campo("ID_PROPRIEDADE_RURAL").isNull()) {
                for (const char* c : {"CODIGO_FORNECEDOR", "CLIENTE_FORNECEDOR", "NP_ID_PROPRIEDADE_RURAL",
                                      "DESC_PROPRIEDADE_RURAL"})
                    d.fieldByName(c).clear();
            } else {
                d.fieldByName("CODIGO_ENTIDADE").setValue(campo("CODIGO_FORNECEDOR"));
                d.fieldByName("CLIENTE_FORNECEDOR").setValue(campo("RAZAO_SOCIAL_FORNECEDOR"));
                d.fieldByName("NP_ID_PROPRIEDADE_RURAL").setValue(campo("ID_PROPRIEDADE_RURAL"));
                d.fieldByName("DESC_PROPRIEDADE_RURAL").setValue(campo("DESC_PROPRIEDADE_RURAL"));
            }
            d.fieldByName("DATA_EMISSAO").setValue(campo("DATA_EMISSAO"));
            // This type makes the write statements keep the typed columns and places the row in
            // the typed-invoice branch of the list.
            d.fieldByName("TIPO").setString("P");
            d.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").setInteger(4);
        }
    };
    q_DocumentosRelacionados->beforePost = [this](data::Dataset&) { q_DocumentosRelacionadosBeforePost(); };

    Panel14 = create<ui::Panel>("Panel14", TabSheetDocumentos);
    Panel14->setAlign(ui::Align::Top);
    create<ui::Label>("lb_dbcomboTipo", Panel14, "Tipo");
    dbcomboTipo = create<ui::DbComboBox>("dbcomboTipo", Panel14);
    // The code chosen is stored on the invoice, and other methods compare these exact strings, so
    // renaming one here changes their checks as well.
    dbcomboTipo->setItems({"NE", "NS", "RG", "NP", "CT"});
    dbcomboTipo->setDataSource(DS_Nota);
    dbcomboTipo->setDataField("TIPO_DOCUMENTOS_RELACIONADOS");
    checkRateioManual = create<ui::DbCheckBox>("checkRateioManual", Panel14, "Rateio Manual");
    checkRateioManual->setDataSource(DS_Nota);
    checkRateioManual->setDataField("RATEIO_MANUAL");
    b_addDocumentosRelacionados = create<ui::Button>("b_addDocumentosRelacionados", Panel14, "Adicionar");
    b_addDocumentosRelacionados->setHint("Adiciona registro ");
    B_modificaRef = create<ui::Button>("B_modificaRef", Panel14, "Modificar");
    B_modificaRef->setHint("Modifica registro ");
    b_delDocumentosRelacionados = create<ui::Button>("b_delDocumentosRelacionados", Panel14, "Excluir");
    b_delDocumentosRelacionados->setHint("Exclui registro ");
    grdDocumentos = create<ui::Grid>("grdDocumentos", TabSheetDocumentos);
    grdDocumentos->setAlign(ui::Align::Client);
    grdDocumentos->setDataSource(DS_DocumentosRelacionados);
    ui::GridView* v = grdDocumentos->view();
    v->readOnly = true;
    // Both date columns are created here; colunasDocumentos decides which one is visible for the
    // chosen type.
    for (auto [campo, titulo] : {std::pair{"VALOR_RATEIO", "Rateio"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"},
                                 {"NUMERO_DOCUMENTO", "Documento"}, {"DATA_ENTRADA", "Data Entrada"},
                                 {"DATA_EMISSAO", "Data Emissão"}, {"CLIENTE_FORNECEDOR", "Cliente/Fornecedor"},
                                 {"VALOR_TOTAL", "Valor Documento"}, {"VALOR_FRETE", "Valor Frete"},
                                 {"SEQUENCIAL_ROMANEIO", "Romaneio"}})
        v->addColumn(campo, titulo);
    for (const char* c : {"VALOR_RATEIO", "VALOR_TOTAL", "VALOR_FRETE"}) v->columnByFieldName(c)->footerKind = ui::SummaryKind::Sum;
    v->showFooter = true;
    PopupMenu11 = create<ui::Menu>("PopupMenu11");
    Adiciona9 = PopupMenu11->addItem("Adiciona9", "Adiciona", ui::key::Insert);
    Modifica9 = PopupMenu11->addItem("Modifica9", "Modifica", ui::shortCut(ui::key::Enter, ui::ssAlt));
    Exclui9 = PopupMenu11->addItem("Exclui9", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    grdDocumentos->setPopupMenu(PopupMenu11);
    b_addDocumentosRelacionados->onClick = [this] { b_addDocumentosRelacionadosClick(); };
    B_modificaRef->onClick = [this] { B_modificaRefClick(); };
    b_delDocumentosRelacionados->onClick = [this] { b_delDocumentosRelacionadosClick(); };
    // both popup items start a new row
    Adiciona9->onClick = [this] { b_addDocumentosRelacionados->click(); };
    Modifica9->onClick = [this] { b_addDocumentosRelacionados->click(); };
    Exclui9->onClick = [this] { b_delDocumentosRelacionados->click(); };
    dbcomboTipo->onSelect = [this] { dbcomboTipoCloseUp(); };
    // Only the column's visibility follows the box; values already apportioned stay on the rows.
    checkRateioManual->onClick = [this] {
        grdDocumentos->view()->columnByFieldName("VALOR_RATEIO")->visible = checkRateioManual->checked();
    };
}

// Manual apportionment exists for related incoming invoices alone. For any other type the box is
// hidden and disabled, and the option is taken off the invoice.
void TF_Nota_Entrada_Detalhe_Novo::dbcomboTipoCloseUp() {
    std::string tipo = dbcomboTipo->text();
    bool ne = tipo == "NE";
    checkRateioManual->setVisible(ne);
    checkRateioManual->setEnabled(ne);
    // Writes only when the invoice is in edit, since the field cannot be set otherwise, and only
    // when the value is not 0 yet, so that reopening the list does not alter an invoice
    // needlessly. A null is turned into 0.
    if (!ne && editando(nota()) && (campo("RATEIO_MANUAL").isNull() || numero(campo("RATEIO_MANUAL")) != 0)) nota().fieldByName("RATEIO_MANUAL").setInteger(0);
    colunaFrete();
}

void TF_Nota_Entrada_Detalhe_Novo::colunaFrete() {
    // MAX returns one row even when the company has no parameters, and NVL turns its null into 0,
    // so a company without settings does not show the freight column.
    bool fechamentoFrete = numero(valor({"/*PRG #1754*/ SELECT NVL(MAX(FECHAMENTO_FRETE_FATURAMENTO), 0)",
                                         "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :e"},
                                        {{"e", campo("CODIGO_EMPRESA")}})) == 1;
    // Three conditions must hold together: outgoing invoices chosen, a freight invoice, and the
    // company's setting for closing freight.
    grdDocumentos->view()->columnByFieldName("VALOR_FRETE")->visible =
        dbcomboTipo->text() == "NS" && numero(campo("EH_FRETE")) == 1 && fechamentoFrete;
}

// The tab's columns by the chosen type: a CT-e's emission date, else the entry date.
void TF_Nota_Entrada_Detalhe_Novo::colunasDocumentos() {
    colunaFrete();
    const bool cte = dbcomboTipo->text() == "CT";
    grdDocumentos->view()->columnByFieldName("DATA_EMISSAO")->visible = cte;
    grdDocumentos->view()->columnByFieldName("DATA_ENTRADA")->visible = !cte;
}

// The type is fixed while the invoice has related documents.
void TF_Nota_Entrada_Detalhe_Novo::reabreDocumentos() {
    // The query has to be closed for the new key and for rows written straight to the table, as
    // the delete and the load-list insert do.
    q_DocumentosRelacionados->close();
    q_DocumentosRelacionados->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    q_DocumentosRelacionados->open();
    bool vazio = q_DocumentosRelacionados->isEmpty();
    dbcomboTipo->setEnabled(vazio);
    checkRateioManual->setEnabled(vazio);
    // Runs after the two lines above because it corrects them: an empty list enables the
    // apportionment box for every type, and this call disables and hides it again unless the type
    // is "NE".
    if (vazio) dbcomboTipoCloseUp();
}

// Saves the invoice, opens the window on a new row and reads the list again. Testing the button
// covers calls that do not come from a click.
void TF_Nota_Entrada_Detalhe_Novo::b_addDocumentosRelacionadosClick() {
    if (!b_addDocumentosRelacionados->enabled()) return;
    // A related row needs the invoice's key, and the open value to apportion is computed from the
    // saved total, so pending changes are saved first.
    if (editando(nota())) gravaNota();
    {
        // The inner block ends the window's life before the list is reopened, so no window is
        // still bound to the rows when the query closes.
        ui::Released<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo> janela(
            new TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(this, DS_DocumentosRelacionados, &nota()));
        janela->NovoRegistro(*q_DocumentosRelacionados);
    }
    reabreDocumentos();
}

void TF_Nota_Entrada_Detalhe_Novo::B_modificaRefClick() {
    if (!B_modificaRef->enabled() || q_DocumentosRelacionados->isEmpty()) return;
    // Type "I" marks an imported document that was not found in the system. While the invoice is
    // in edit such a row cannot be changed, only deleted and entered again.
    if (q_DocumentosRelacionados->fieldByName("TIPO").asString() == "I" && editando(nota()))
        recusa("Operação Não Permitida! Não é possível alterar este registro pois não foi encontrado no sistema após a "
               "importação!Por favor, exclua e lance-o novamente!",
               ui::MsgType::Warning);
    gravaNota();
    {
        ui::Released<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo> janela(
            new TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(this, DS_DocumentosRelacionados, &nota()));
        janela->AlteraRegistro(*q_DocumentosRelacionados);
    }
    reabreDocumentos();
}

void TF_Nota_Entrada_Detalhe_Novo::b_delDocumentosRelacionadosClick() {
    if (!b_delDocumentosRelacionados->enabled() || q_DocumentosRelacionados->isEmpty()) return;
    if (ui::messageDlg("Confirma exclusão do registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Deletes in the table by key and commits at once, without the cached updates. The row is gone
    // even if the invoice's edit is cancelled later, which is why the user is asked first.
    U_KALDO::detail::executa({"/*PRG #1754*/ BEGIN DELETE FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS",
                              "  WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :id; COMMIT; END;"},
                             {{"id", q_DocumentosRelacionados->fieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").value()}});
    reabreDocumentos();
}

// Finds the invoice meant by the typed number and returns its key, or -1 after telling the user
// why not. Callers only have to test for a negative result and abort, without a message of their
// own.
double TF_Nota_Entrada_Detalhe_Novo::sequencial_nota(TTipo_Nota tipo) {
    data::Query& r = *q_DocumentosRelacionados;
    auto falha = [](const std::string& msg) {
        ui::messageDlg(msg, ui::MsgType::Information, ui::Buttons_OK);
        return -1.0;
    };
    if (tipo == tn_Entrada) {
        // Number, series and species must all match. The partner's CGC is an optional filter,
        // compared with both supplier and customer since the invoice may belong to either.
        auto q = abre({"/*PRG #1754*/ SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO FROM KALDO_MAT.NOTA_ENTRADA N",
                       "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
                       "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                       " WHERE N.NOTA_ENTRADA = :numero AND N.SERIE = :serie AND N.ESPECIE = :especie",
                       "   AND (:cgc IS NULL OR F.CGC = :cgc OR C.CGC = :cgc)"},
                      {{"numero", r.fieldByName("NUMERO_DOCUMENTO").value()},
                       {"serie", r.fieldByName("SERIE").value()},
                       {"especie", r.fieldByName("ESPECIE").value()},
                       {"cgc", Value(textoCampo(r, "CODIGO_FORNECEDOR"))}});
        if (q->isEmpty()) return falha("A nota de entrada informada não foi localizada. Por favor, verifique os dados!");
        // With two or more matches none is chosen: a guess could relate the wrong invoice, so the
        // user is sent to the search button, which gives an exact key.
        if (q->recordCount() > 1)
            return falha("Existe mais de uma nota de entrada cadastrada com os parametros informados. \rPor favor, "
                         "localize a nota desejada pelo botão de pesquisa!");
        // An invoice related to itself would be counted among its own documents.
        if (q->field(0).value() == chaveNota())
            return falha("Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada a ela mesma!");
        std::string sit = q->field(1).asString();
        // Only the first letter of the situation is looked at: C is cancelled and R denied. An
        // invoice with no situation passes.
        if (!sit.empty() && (sit[0] == 'C' || sit[0] == 'R'))
            return falha("Operação não permitida! Nota Fiscal Cancelada ou Denegada!");
        return q->field(0).asFloat();
    }
    // For outgoing invoices only the number is required. Load list, series and species narrow the
    // search when given, so a number used in two series is found twice and refused below until the
    // series is filled in.
    auto q = abre({"/*PRG #1754*/ SELECT S.SEQUENCIAL_NOTA_SAIDA, S.SITUACAO FROM KALDO_MAT.NOTA_SAIDA S",
                   " WHERE S.NOTA_SAIDA = :numero AND (:romaneio IS NULL OR S.SEQUENCIAL_ROMANEIO = :romaneio)",
                   "   AND (:serie IS NULL OR S.SERIE = :serie) AND (:especie IS NULL OR S.ESPECIE = :especie)"},
                  {{"numero", r.fieldByName("NUMERO_DOCUMENTO").value()},
                   {"romaneio", r.fieldByName("SEQUENCIAL_ROMANEIO").value()},
                   {"serie", Value(textoCampo(r, "SERIE"))},
                   {"especie", Value(textoCampo(r, "ESPECIE"))}});
    if (q->isEmpty()) return falha("A nota de saída informada não foi localizada. Por favor, verifique os dados!");
    if (q->recordCount() > 1)
        return falha("Existe mais de uma nota de saída cadastrada com os parametros informados. \rPor favor, localize a "
                     "nota desejada pelo botão de pesquisa!");
    std::string sit = q->field(1).asString();
    if (!sit.empty() && (sit[0] == 'C' || sit[0] == 'R')) return falha("Operação não permitida! Nota Fiscal Cancelada ou Denegada!");
    return q->field(0).asFloat();
}

// True when this invoice has no saved row for the document yet. The flag chooses between two fixed
// column names, while the values are bound as parameters. The message is shown here, so the caller
// only aborts.
bool TF_Nota_Entrada_Detalhe_Novo::verificaNotaRelacionada(const Value& documento, bool entrada) {
    Value n = valor({std::string("/*PRG #1754*/ SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE ") +
                         (entrada ? "NOTA_ENTRADA_RELACIONADA" : "NOTA_SAIDA_RELACIONADA") +
                         " = :documento AND SEQUENCIAL_NOTA_ENTRADA = :nota"},
                    {{"documento", documento}, {"nota", chaveNota()}});
    if (numero(n) == 0) return true;
    ui::messageDlg("Documento já relacionado!", ui::MsgType::Information, ui::Buttons_OK);
    return false;
}

// What is left of the invoice's saved total after the apportioned values of its saved documents:
// 1000.00 with rows of 300.00 and 250.00 gives 450.00. It does not go below 0, and an invoice not
// found or without a total gives 0.
double TF_Nota_Entrada_Detalhe_Novo::retornaValorPendenteRel() {
    double v = numero(valor({"/*PRG #1754*/ SELECT N.VALOR_TOTAL - NVL((SELECT SUM(NVL(D.VALOR_RATEIO, 0))",
                             "  FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA), 0)",
                             "  FROM KALDO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota"},
                            {{"nota", chaveNota()}}));
    return v > 0 ? v : 0;
}

void TF_Nota_Entrada_Detalhe_Novo::validaValorRateioDocRel() {
    data::Query& r = *q_DocumentosRelacionados;
    // The row being saved is left out of the sum because the table may still hold its old value;
    // the value on screen is added below instead.
    double outros = numero(valor({"/*PRG #1754*/ SELECT NVL(SUM(VALOR_RATEIO), 0) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS",
                                  " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND ID_NOTA_ENTRADA_DOCUMENTOS <> :id"},
                                 {{"nota", chaveNota()}, {"id", r.fieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").value()}}));
    double soma = outros + numero(r.fieldByName("VALOR_RATEIO").value());
    double total = numero(campo("VALOR_TOTAL"));
    // Compared in whole cents, so float noise does not refuse an exact fit. With 700.00 in other
    // rows and a total of 1000.00, a row of 300.00 gives 100000 against 100000 and passes, while
    // 300.01 gives 100001 and is refused.
    if (std::round(soma * 100) > std::round(total * 100))
        recusa("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ " + rtl::floatToStr(soma) +
                   " ultrapassou o valor da nota Fiscal R$ " + rtl::floatToStr(total) + "! Por Favor Verifique!",
               ui::MsgType::Error);
}

// Completes and checks a related row before it is posted. The window's active page tells which
// kind of document it is: the method finds the document's key if it was not picked by search, sets
// TIPO and the links, and refuses duplicates. The apportioned value and, for type "NP", the
// producer data are checked last. Each refusal leaves by Abort.
void TF_Nota_Entrada_Detalhe_Novo::q_DocumentosRelacionadosBeforePost() {
    data::Query& r = *q_DocumentosRelacionados;
    auto* janela = F_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
    // Without a window there is no page, and the page-dependent branches are skipped; each of them
    // tests the window before using it.
    ui::TabSheet* aba = janela ? janela->pc_Notas->activePage() : nullptr;
    bool nova = r.state() == data::DatasetState::Insert;
    r.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    if (janela && aba == janela->TabCTe && r.fieldByName("ID_CTE").isNull())
        recusa("Operação não permitida! CTe não informado!");
    if (janela && aba == janela->ts_nota_entrada) {
        if (r.fieldByName("NUMERO_DOCUMENTO").isNull() && janela->nota_entrada_relacionada.isNull())
            recusa("Operação não permitida! Uma nota de entrada deve ser informada!");
        // A key picked in the search is taken as it is. Only a typed number is looked up, and the
        // result is kept in the window, so another save after a refusal does not search again.
        if (janela->nota_entrada_relacionada.isNull()) {
            double k = sequencial_nota(tn_Entrada);
            if (k < 0) throw rtl::Abort();
            janela->nota_entrada_relacionada = Value(k);
        }
        // Checked for new rows only: when a row is changed, its own saved record would count as a
        // duplicate.
        if (nova && !verificaNotaRelacionada(janela->nota_entrada_relacionada, true)) throw rtl::Abort();
        r.fieldByName("TIPO").setString("E");
        if (nova) r.fieldByName("NOTA_ENTRADA_RELACIONADA").setValue(janela->nota_entrada_relacionada);
        // 0 stands for "no link" and becomes null in the write statements. The other branches do
        // the same with the link they do not use.
        r.fieldByName("NOTA_SAIDA_RELACIONADA").setInteger(0);
    } else if (janela && aba == janela->ts_nota_saida && !r.fieldByName("SEQUENCIAL_ROMANEIO").isNull() &&
               r.fieldByName("NUMERO_DOCUMENTO").isNull() && janela->nota_saida_relacionada.isNull()) {
        // a load list alone: a row for each of its invoices; the row saved here is dropped by the window's save
        relacionaNotasRomaneio();
        // The invoices have been inserted by the call above, so this row itself points to no
        // document.
        r.fieldByName("NOTA_SAIDA_RELACIONADA").setInteger(0);
        r.fieldByName("NOTA_ENTRADA_RELACIONADA").setInteger(0);
    } else if (janela && aba == janela->ts_nota_saida) {
        // Reached with a number, a picked invoice or nothing at all; a load list on its own was
        // already handled in the branch before. Only a row with neither load list nor number is
        // refused.
        if (r.fieldByName("SEQUENCIAL_ROMANEIO").isNull() && r.fieldByName("NUMERO_DOCUMENTO").isNull())
            recusa("Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!");
        if (janela->nota_saida_relacionada.isNull()) {
            double k = sequencial_nota(tn_Saida);
            if (k < 0) throw rtl::Abort();
            janela->nota_saida_relacionada = Value(k);
        }
        if (!verificaRomaneioRelacionado(janela->nota_saida_relacionada, r.fieldByName("SEQUENCIAL_ROMANEIO").value()))
            throw rtl::Abort();
        if (!verificaNotaRelacionada(janela->nota_saida_relacionada, false)) throw rtl::Abort();
        r.fieldByName("TIPO").setString("S");
        r.fieldByName("NOTA_SAIDA_RELACIONADA").setValue(janela->nota_saida_relacionada);
        r.fieldByName("NOTA_ENTRADA_RELACIONADA").setInteger(0);
        // a freight invoice carries an outgoing invoice once
        if (vNF_Frete == 1) {
            // Looks for another purchase invoice of a freight category that already relates this
            // outgoing invoice. The current invoice is excluded, since its own rows were checked
            // just before.
            auto outra = abre({"/*PRG #1754*/ SELECT N.ESPECIE, N.NOTA_ENTRADA, N.SERIE, N.DATA_ENTRADA",
                               "  FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D",
                               "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA",
                               "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
                               " WHERE D.NOTA_SAIDA_RELACIONADA = :saida AND D.TIPO = 'S' AND NVL(C.FRETE, 0) = 1",
                               "   AND D.SEQUENCIAL_NOTA_ENTRADA <> :nota"},
                              {{"saida", janela->nota_saida_relacionada}, {"nota", chaveNota()}});
            if (!outra->isEmpty())
                recusa("Não é permitido referenciar esta nota de saída neste documento de frete pois ela está sendo "
                       "referenciada no documento " + outra->field(0).asString() + "-" + outra->field(1).asString() + "-" +
                       outra->field(2).asString() + " do dia " + rtl::dateToStr(outra->field(3).asDateTime()) + "!");
        }
    } else if (!r.fieldByName("ID_NOTA_FISCAL_PRODUTOR").isNull()) {
        // A producer invoice linked by key needs no lookup: the type is set and both invoice links
        // are emptied.
        r.fieldByName("TIPO").setString("R");
        r.fieldByName("NOTA_ENTRADA_RELACIONADA").setInteger(0);
        r.fieldByName("NOTA_SAIDA_RELACIONADA").setInteger(0);
    }
    if (numero(campo("RATEIO_MANUAL")) == 1) {
        // A value of 0 and an empty one are refused alike. The check against the invoice's total
        // runs only after this, with a value known to be filled in.
        if (numero(r.fieldByName("VALOR_RATEIO").value()) == 0)
            recusa("Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos referenciados é "
                   "obrigatório preencher o Valor de Rateio!",
                   ui::MsgType::Error);
        validaValorRateioDocRel();
    }
    if (texto("TIPO_DOCUMENTOS_RELACIONADOS") != "NP") {
        // Property and document model belong to typed producer invoices; values left over from the
        // window are removed for the other types.
        r.fieldByName("NP_ID_PROPRIEDADE_RURAL").clear();
        r.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").clear();
        return;
    }
    validaNotaProdutor();
}

// Checks a typed producer invoice from the general to the particular: the property must belong to
// the farmer, the document's fields must be filled in, and for species "NFe" the access key must
// agree with the registered data. The first problem found ends the save.
void TF_Nota_Entrada_Detalhe_Novo::validaNotaProdutor() {
    data::Query& r = *q_DocumentosRelacionados;
    Value propriedade = r.fieldByName("NP_ID_PROPRIEDADE_RURAL").value();
    // An empty farmer or property is no farmer's property either.
    bool doPecuarista = !valor({"/*PRG #1754*/ SELECT 1 FROM KALDO_PEC.PROPRIEDADE_RURAL P",
                                "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
                                " WHERE P.ID_PROPRIEDADE_RURAL = :propriedade AND E.CODIGO_ENTIDADE = :entidade",
                                "   AND EXISTS (SELECT 1 FROM KALDO_VEN.RELACIONAMENTO_ENTIDADE R",
                                "                 JOIN KALDO_VEN.TIPO_ENTIDADE T ON T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE",
                                "                WHERE R.ID_ENTIDADE = E.ID_ENTIDADE AND T.CODIGO_TIPO_ENTIDADE = 5)"},
                               {{"propriedade", propriedade}, {"entidade", r.fieldByName("CODIGO_ENTIDADE").value()}})
                             .isNull();
    if (!doPecuarista) {
        ui::messageDlg("Propriedade Rural inválida para o Pecuarista informado ! ", ui::MsgType::Information,
                       ui::Buttons_OK);
        // The property is emptied along with its description, so the user has to choose again and
        // cannot save the same pair.
        r.fieldByName("NP_ID_PROPRIEDADE_RURAL").clear();
        r.fieldByName("DESC_PROPRIEDADE_RURAL").clear();
        throw rtl::Abort();
    }
    if (r.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").isNull()) recusa("O modelo do documento fiscal deve ser informado ! ");
    // Species and series are trimmed first, so blanks alone count as not filled in.
    if (textoCampo(r, "ESPECIE").empty()) recusa("A Espécie deve ser informada ! ");
    if (r.fieldByName("NUMERO_DOCUMENTO").isNull()) recusa("O número do documento fiscal deve ser informado ! ");
    if (textoCampo(r, "SERIE").empty()) recusa("A Série deve ser informada ! ");
    if (r.fieldByName("DATA_EMISSAO").isNull()) recusa("A Data de Emissão deve ser informada ! ");
    // Only an electronic invoice carries an access key to compare. The "NFP" proposed for a new
    // row ends the checks here; the comparison is case-sensitive.
    if (textoCampo(r, "ESPECIE") != "NFe") return;
    std::string chave = textoCampo(r, "CHAVE_ACESSO");
    if (chave.empty()) recusa("A chave de acesso deve ser informada quando espécie for NFe! ");
    // the state's SEFAZ code and the CPF/CNPJ of the property, else of the cattle farmer, else of the entity
    auto p = abre({"/*PRG #1754*/ SELECT ES.CODIGO_ORGAO_SEFAZ, P.CNPJ_PROPRIEDADE, PC.POSSUI_CNPJ, PC.CPF_CNPJ,",
                   "       PC.CNPJ, E.CPF_CNPJ CPF_CNPJ_ENTIDADE",
                   "  FROM KALDO_PEC.PROPRIEDADE_RURAL P",
                   "  LEFT JOIN KALDO_FIN.CEP CE ON CE.CEP = P.CEP",
                   "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE",
                   "  LEFT JOIN KALDO_MAT.ESTADO ES ON ES.UF = CI.UF",
                   "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
                   "  LEFT JOIN KALDO_PEC.PECUARISTA PC ON PC.ID_ENTIDADE = E.ID_ENTIDADE",
                   " WHERE P.ID_PROPRIEDADE_RURAL = :propriedade"},
                  {{"propriedade", propriedade}});
    // When the property query finds nothing each value is read as empty, so the steps below need
    // no test of their own.
    auto txt = [&p](const char* c) { return p->isEmpty() ? std::string() : textoCampo(*p, c); };
    std::string documento = txt("CNPJ_PROPRIEDADE");
    // Without a CNPJ on the property, the farmer's flag decides: 0 or empty takes CPF_CNPJ,
    // anything else takes CNPJ. If that is empty too, the entity's document is the last resort.
    if (documento.empty())
        documento = !p->isEmpty() && numero(p->fieldByName("POSSUI_CNPJ").value()) == 0 ? txt("CPF_CNPJ") : txt("CNPJ");
    if (documento.empty()) documento = txt("CPF_CNPJ_ENTIDADE");
    // Registered documents may hold dots, dashes and slashes, while the key holds digits alone, so
    // only the digits are compared.
    std::string digitos;
    for (char c : documento)
        if (c >= '0' && c <= '9') digitos += c;
    // a CPF stands in the key's 14 positions with leading zeros
    std::string naChave = chave.size() >= 20 ? chave.substr(6, 14) : chave.substr(std::min<size_t>(6, chave.size()));
    // An 11-digit CPF gets three zeros in front: 12345678900 becomes 00012345678900. A 14-digit
    // CNPJ stays as it is. A key too short to hold these positions gives a shorter text and fails
    // the comparison below.
    std::string esperado = digitos.size() < 14 ? std::string(14 - digitos.size(), '0') + digitos : digitos;
    if (naChave != esperado)
        recusa("O CNPJ " + naChave + " informado na chave de acesso diverge do CNPJ cadastrado na Propriedade rural ou "
               "Entidade " + digitos + " !",
               ui::MsgType::Error);
    // without the state's code the key's state is reported as invalid
    int uf = p->isEmpty() || p->fieldByName("CODIGO_ORGAO_SEFAZ").isNull()
                 ? 0
                 : int(p->fieldByName("CODIGO_ORGAO_SEFAZ").asInteger());
    std::string reclamacoes;
    // The key is checked against the number, series and date typed on the row, which is why those
    // fields were required earlier. A series that is not a number is passed as 0. An empty result
    // means the key was accepted; any text is shown as the refusal.
    std::string erro = U_KALDO::ValidaChaveAcesso(
        chave, uf, digitos, "", int(r.fieldByName("NUMERO_DOCUMENTO").asInteger()),
        rtl::strToIntDef(textoCampo(r, "SERIE"), 0), 55, r.fieldByName("DATA_EMISSAO").asDateTime(), reclamacoes);
    if (!erro.empty()) recusa(erro, ui::MsgType::Error);
}

// Every load list and outgoing invoice may be related; the category does not restrict it.
bool TF_Nota_Entrada_Detalhe_Novo::verificaRomaneioRelacionado(const Value&, const Value&) { return true; }

// Relates all invoices of a load list in one go. It is called from beforePost and inserts straight
// into the table, since the query that is being posted cannot take further rows at that moment.
void TF_Nota_Entrada_Detalhe_Novo::relacionaNotasRomaneio() {
    Value romaneio = q_DocumentosRelacionados->fieldByName("SEQUENCIAL_ROMANEIO").value();
    // There is no single invoice to check yet, so an empty one is passed with the load list.
    if (!verificaRomaneioRelacionado(Value(), romaneio)) throw rtl::Abort();
    // the load list's invoices (and those of the load lists it is master of) not yet related,
    // neither cancelled nor denied; a freight invoice skips those another freight invoice relates
    auto notas = abre({"/*PRG #1754*/ SELECT S.SEQUENCIAL_NOTA_SAIDA, R.SEQUENCIAL_ROMANEIO,",
                       "       CASE WHEN R.SEQUENCIAL_ROMANEIO_MESTRE IS NOT NULL AND NVL(R.TRANSBORDO_CARGA, 0) = 1",
                       "            THEN R.SEQUENCIAL_ROMANEIO_MESTRE ELSE R.SEQUENCIAL_ROMANEIO END ROMANEIO_REFERENCIA",
                       "  FROM KALDO_MAT.NOTA_SAIDA S",
                       "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO",
                       " WHERE (R.SEQUENCIAL_ROMANEIO = :romaneio OR R.SEQUENCIAL_ROMANEIO_MESTRE = :romaneio)",
                       "   AND S.SITUACAO NOT IN ('C', 'R')",
                       "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D",
                       "                    WHERE D.SEQUENCIAL_NOTA_ENTRADA = :nota",
                       "                      AND D.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA)",
                       "   AND (:frete <> 1 OR NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D",
                       "          JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA",
                       "          JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                       "            ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
                       "         WHERE D.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA AND D.TIPO = 'S'",
                       "           AND NVL(C.FRETE, 0) = 1 AND D.SEQUENCIAL_NOTA_ENTRADA <> :nota))",
                       " ORDER BY S.SEQUENCIAL_NOTA_SAIDA"},
                      {{"romaneio", romaneio}, {"nota", chaveNota()}, {"frete", Value(vNF_Frete == 1 ? 1 : 0)}});
    // Also reached when every invoice of the load list is already related or cancelled, not only
    // when it has none.
    if (notas->isEmpty()) recusa("Não existem notas disponíveis para o romaneio informado!");
    // Each invoice gets its own key and row. The load list stored is the master's when the
    // invoice's own list has a master and is marked as a transfer: list 20 under master 10 is
    // saved as 10 with the mark and as 20 without it. The unused incoming link is written as null
    // directly, because the DECODE of the query's insert is not involved here.
    for (notas->first(); !notas->eof(); notas->next())
        U_KALDO::detail::executa(
            {"/*PRG #1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS,",
             "  SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, TIPO, SEQUENCIAL_ROMANEIO)",
             "VALUES (:id, :nota, NULL, :saida, 'S', :romaneio)"},
            {{"id", Value(U_KALDO::ProximoSequencial("kaldo_mat.sq_nota_entrada_documentos"))},
             {"nota", chaveNota()},
             {"saida", notas->fieldByName("SEQUENCIAL_NOTA_SAIDA").value()},
             {"romaneio", notas->fieldByName("ROMANEIO_REFERENCIA").value()}});
}
