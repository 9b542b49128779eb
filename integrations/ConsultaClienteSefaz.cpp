/*
 * Checks the client firms of a load list's orders at the taxpayer registry and shows each answer
 * as one row of a text table. gerenciaConsultaClienteSefaz first asks romaneioExigeConsulta: on
 * yes the modal dialog opens and its activation runs consultarClientesRomaneio, on no the list
 * passes at once. Both of those queries go through abrePedidos, which binds either the list number
 * or the given order numbers. The outcome stays in bloqueado, sMsg and qtdeNaoConsultado, which
 * the caller reads once the call has returned.
 */
#include "integrations/ConsultaClienteSefaz.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/OcorrenciaSefaz.h"
#include "integrations/U_SEFAZ.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;

namespace {

const ui::Color kVerde = ui::rgb(0, 128, 0), kVermelho = ui::rgb(255, 0, 0), kPreto = ui::rgb(0, 0, 0);
// The dashes fix the column widths (8, 31, 17 and 12 characters); the header and the texts of the
// rows are padded to match them.
const char* const kSeparador = "+--------+-------------------------------+-----------------+------------+";

// Orders given by number, for a list not saved yet: they are on no list and the list's row
// is not written, so neither is joined.
std::string pedidosDados(std::size_t n) {
    // One parameter per order, numbered from 0: three orders give ":P0, :P1, :P2", the names
    // abrePedidos binds. An empty list gives IN (NULL), which is valid SQL and matches no row,
    // where empty brackets would be a syntax error.
    std::string lista;
    for (std::size_t i = 0; i < n; ++i) lista += (i ? ", :P" : ":P") + std::to_string(i);
    return "PD.SEQUENCIAL_PEDIDO IN (" + (n ? lista : std::string("NULL")) + ")";
}

// The orders of the list and the clients to check: the order's client, and the shipment
// client of orders that carry a shipment note.
std::string sqlConsulta(bool faturamento, const std::optional<std::vector<Value>>& pedidos) {
    // Billing takes the orders of the list and of the lists that have it as master. Expedition
    // takes only the list's own orders, and when the list's LOCAL_EXPEDICAO is 'M' only those
    // orders whose own LOCAL_EXPEDICAO is 'L'.
    const std::string listas = pedidos ? pedidosDados(pedidos->size())
                               : faturamento
                                   ? "NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) = :SEQUENCIAL_ROMANEIO"
                                   : "PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND (((RO.LOCAL_EXPEDICAO = 'M') "
                                     "AND (PD.LOCAL_EXPEDICAO = 'L')) OR (RO.LOCAL_EXPEDICAO <> 'M'))";
    auto parte = [&](int tipo, const std::string& cliente, const std::string& condicao) {
        // Builds one half of the UNION. The literal TIPO_CONSULTA tells the halves apart, so an
        // order whose client is also its shipment client comes out twice, once per type. The name
        // is cut or padded to 22 characters for the table; a null one becomes blanks, because RPAD
        // of NULL would be NULL.
        return "SELECT /*PRG #9001*/ PD.SEQUENCIAL_PEDIDO, " + std::to_string(tipo) +
               " TIPO_CONSULTA, PD.CODIGO_EMPRESA, CL.CODIGO_CLIENTE, CL.CGC, CL.UF,"
               " SUBSTR(RPAD(NVL(CL.NOME_FANTAZIA, ' '), 22, ' '), 1, 22) NOME_FANTASIA, CL.TIPO_PESSOA,"
               " COUNT(1) OVER() TOTAL"
               "  FROM KALDO_FIN.CLIENTE CL, KALDO_VEN.PEDIDO PD," +
               std::string(pedidos ? "" : " KALDO_VEN.ROMANEIO RO,") +
               " KALDO_VEN.CATEGORIA_PEDIDO CP"
               " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = PD.SEQUENCIAL_CATEGORIA_PEDIDO" +
               std::string(pedidos ? "" : "   AND RO.SEQUENCIAL_ROMANEIO = PD.SEQUENCIAL_ROMANEIO") +
               "   AND CL.CODIGO_CLIENTE = " + cliente + "   AND " + listas + "   AND " + condicao;
    };
    // A category with no value in CONSULTA_SIT_CLIENTE_SEFAZ counts as asking for the check. A
    // null GERAR_NOTA_REMESSA counts as 1 when billing and as 0 in expedition, so such a category
    // brings in its shipment clients only when billing.
    return parte(1, "PD.CODIGO_CLIENTE", "NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1") + " UNION " +
           parte(2, "PD.CODIGO_CLIENTE_REMESSA",
                 std::string("NVL(CP.GERAR_NOTA_REMESSA, ") + (faturamento ? "1" : "0") +
                     ") = 1 AND PD.CODIGO_CLIENTE_REMESSA IS NOT NULL");
}

} // namespace

TF_ConsultaClienteSefaz::TF_ConsultaClienteSefaz(ui::Component* owner, bool faturamento)
    : TF_Single_Form5(owner), faturamento_(faturamento) {
    setCaption("Consulta Cliente Sefaz");
    borderStyle = ui::BorderStyle::Dialog;
    setWidth(820);
    setHeight(520);
    position = ui::FormPosition::ScreenCenter;
    pnlTopo = create<ui::Panel>("pnlTopo", this);
    pnlTopo->setAlign(ui::Align::Top);
    pnlTopo->setHeight(52);
    lblConsultandoRomaneio = create<ui::Label>("lblConsultandoRomaneio", pnlTopo, "Consultando Romaneio...");
    lblConsultandoRomaneio->setBounds(8, 6, 600, 18);
    lblConsultandoRomaneio->setFont(ui::Font{"Tahoma", 9, ui::clNavy, ui::fsBold});
    barraProgressoConsulta = create<ui::ProgressBar>("barraProgressoConsulta", pnlTopo);
    barraProgressoConsulta->setBounds(8, 28, 790, 16);
    pnlResultado = create<ui::Panel>("pnlResultado", this);
    pnlResultado->setAlign(ui::Align::Client);
    redtResultado = create<ui::Memo>("redtResultado", pnlResultado);
    redtResultado->setAlign(ui::Align::Client);
    redtResultado->setReadOnly(true);
    // The result is a table drawn in text, so its columns line up only without wrapping and in a
    // fixed-pitch font.
    redtResultado->wordWrap = false;
    redtResultado->scrollBars = true;
    redtResultado->setFont(ui::Font{"Lucida Console", 9});
    FormCreate();
    // Created without an owner, so nothing else frees it; the destructor releases it.
    F_SEFAZ = new TF_SEFAZ(nullptr);
    // Clearing on show lets the form be used again. It has to happen before the check, or it would
    // wipe the rows just written.
    onShow = [this] { FormShow(); };
    onActivate = [this] { executaConsultaSefaz(); };
    created();
}

TF_ConsultaClienteSefaz::~TF_ConsultaClienteSefaz() {
    if (F_SEFAZ) F_SEFAZ->release();
}

void TF_ConsultaClienteSefaz::FormShow() { limparResultado(); }

void TF_ConsultaClienteSefaz::limparResultado() {
    barraProgressoConsulta->setPosition(0);
    lblConsultandoRomaneio->setCaption("");
    redtResultado->clear();
}

void TF_ConsultaClienteSefaz::adicionarLinhaResultado(const std::string& texto, ui::Color cor) {
    redtResultado->addLine(texto, cor, false);
    // The check holds this thread for the whole loop; handling the pending messages after each row
    // lets the table and the progress bar repaint.
    ui::processMessages();
}

void TF_ConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio, const std::vector<Value>& pedidos) {
    // Stored before the delegation, because from here on the presence of pedidosConsulta decides
    // which SQL is built and which parameters are bound.
    pedidosConsulta = pedidos;
    gerenciaConsultaClienteSefaz(romaneio);
}

// The SQL must have been built for the same state of pedidosConsulta: with orders set it contains
// P0 to Pn-1, otherwise SEQUENCIAL_ROMANEIO. The query comes back open and belongs to the caller.
std::unique_ptr<data::Query> TF_ConsultaClienteSefaz::abrePedidos(const std::string& sql, double romaneio) const {
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = {sql};
    if (pedidosConsulta) {
        for (std::size_t i = 0; i < pedidosConsulta->size(); ++i)
            q->paramByName("P" + std::to_string(i)).setValue((*pedidosConsulta)[i]);
    } else {
        q->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(romaneio));
    }
    q->open();
    return q;
}

void TF_ConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio) {
    // Kept in a field because the check is started by the form's activation handler, which takes
    // no argument; it must be set before showModal.
    romaneioConsulta = romaneio;
    if (romaneioExigeConsulta(romaneio)) {
        showModal();
    } else {
        // No dialog runs in this case, so the results of an earlier check on the same form are
        // reset here.
        bloqueado = false;
        qtdeNaoConsultado = 0;
    }
}

void TF_ConsultaClienteSefaz::executaConsultaSefaz() { consultarClientesRomaneio(romaneioConsulta); }

bool TF_ConsultaClienteSefaz::romaneioExigeConsulta(double romaneio) {
    auto q = abrePedidos("SELECT SUM(NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) QTDE"
                         "  FROM KALDO_VEN.PEDIDO PD, KALDO_VEN.CATEGORIA_PEDIDO CP"
                         " WHERE PD.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO"
                         "   AND " + (pedidosConsulta ? pedidosDados(pedidosConsulta->size())
                                                      : std::string("PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO")),
                         romaneio);
    // SUM without GROUP BY returns one row even when no order matches, and its value is then null;
    // that counts as no check needed. Flags 0, 0 and null add up to 1, so a single order whose
    // category has no setting is enough to open the dialog.
    Value qtde = q->isEmpty() ? Value() : q->fieldByName("QTDE").value();
    return !qtde.isNull() && data::valueAsFloat(qtde) > 0;
}

std::string TF_ConsultaClienteSefaz::tipoUltimoBloqueio(double cliente) {
    // The row of the latest date decides; among several of that same date the highest
    // ID_HISTORICO_BLOQUEIO comes first. A client without history gives "N", so it is treated as
    // not blocked.
    auto q = abre({"SELECT H.TIPO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H",
                   " WHERE H.CODIGO_CLIENTE = :cliente",
                   "   AND H.DATA = (SELECT MAX(H2.DATA) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2",
                   "                  WHERE H2.CODIGO_CLIENTE = H.CODIGO_CLIENTE)",
                   " ORDER BY H.ID_HISTORICO_BLOQUEIO DESC"},
                  {{"cliente", Value(cliente)}});
    return q->isEmpty() ? std::string("N") : q->fieldByName("TIPO").asString();
}

void TF_ConsultaClienteSefaz::atualizarSituacaoSefazPedido(double pedido, int tipo, const std::string& situacao) {
    // One statement serves both types: DECODE writes the situation into the column of the given
    // type and assigns the other column its own value. Type 1 goes to the billing or expedition
    // column, type 2 to SITUACAO_SEFAZ_REMESSA. The column name is one of two constants, so
    // joining it into the SQL brings in no outside text.
    const std::string coluna = faturamento_ ? "SITUACAO_SEFAZ_FATURAMENTO" : "SITUACAO_SEFAZ_EXPEDICAO";
    executa({"UPDATE KALDO_VEN.PEDIDO SET " + coluna + " = DECODE(:TIPO, 1, :SITUACAO, " + coluna + "),",
             "  SITUACAO_SEFAZ_REMESSA = DECODE(:TIPO, 2, :SITUACAO, SITUACAO_SEFAZ_REMESSA)",
             " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
            {{"TIPO", Value(tipo)}, {"SITUACAO", Value(situacao)}, {"SEQUENCIAL_PEDIDO", Value(pedido)}});
}

void TF_ConsultaClienteSefaz::consultarClientesRomaneio(double romaneio) {
    // Reset on each run, so that the form's activation can start the check again without adding to
    // old results.
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();
    auto q = abrePedidos(sqlConsulta(faturamento_, pedidosConsulta), romaneio);
    if (q->isEmpty()) {
        redtResultado->setText("NÃO EXISTEM PEDIDOS PARA CONSULTAR");
        return;
    }
    barraProgressoConsulta->max = int(q->fieldByName("TOTAL").asInteger());
    lblConsultandoRomaneio->setCaption("Consultando o Romaneio... " + rtl::floatToStr(romaneio));
    adicionarLinhaResultado(kSeparador, kPreto);
    adicionarLinhaResultado("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |", kPreto);
    adicionarLinhaResultado(kSeparador, kPreto);
    const std::string semConsulta = faturamento_ ? " HABILITADO      |     NAO    |" : " HABILITADO      |     NÃO    |";
    for (q->first(); !q->eof(); q->next()) {
        barraProgressoConsulta->stepIt();
        const double pedido = q->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
        const double cliente = q->fieldByName("CODIGO_CLIENTE").asFloat();
        const int tipo = int(q->fieldByName("TIPO_CONSULTA").asInteger());
        const std::string codigoCliente = rtl::floatToStr(cliente);
        // Order and client are right-aligned to 8 characters, and 8 + 1 + 22 fills the 31 of the
        // client column. Order 512 of client 77 starts with "|     512|      77-".
        const std::string prefixo = "|" + rtl::padLeft(rtl::floatToStr(pedido), 8) + "|" + rtl::padLeft(codigoCliente, 8) +
                                    "-" + q->fieldByName("NOME_FANTASIA").asString() + "|";
        // Collects the codes with a carriage return between them: clients 15 and 27 give "15", the
        // return, "27". A client blocked on two orders is listed twice.
        auto bloqueia = [&] {
            bloqueado = true;
            sMsg += (sMsg.empty() ? "" : "\r") + codigoCliente;
        };
        // A client whose last history entry is a block stops the list without a registry call, and
        // the order's situation column is left as it was.
        if (tipoUltimoBloqueio(cliente) == "B") {
            adicionarLinhaResultado(prefixo + " NAO CONSULTADO  |     SIM    |", kVermelho);
            bloqueia();
            continue;
        }
        // Only type "J" is looked up at the registry; others are recorded as "H" straight away.
        if (q->fieldByName("TIPO_PESSOA").asString() != "J") {
            atualizarSituacaoSefazPedido(pedido, tipo, "H");
            adicionarLinhaResultado(prefixo + semConsulta, kVerde);
            continue;
        }
        try {
            const std::string cgc = q->fieldByName("CGC").asString();
            int r = F_SEFAZ->ConsultaCNPJ(q->fieldByName("CODIGO_EMPRESA").asFloat(), cgc, q->fieldByName("UF").asString());
            // A registry that could not be reached leaves the client not consulted, not exempt.
            if (r == -1 && F_SEFAZ->XMLCadastro.SituacaoRetorno.empty()) {
                // The failed attempt is noted in the client's occurrences and the order gets "N".
                // It does not set bloqueado; the caller learns of it through qtdeNaoConsultado.
                executa({"INSERT INTO KALDO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA,",
                         "  DATA_CRIACAO, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO)",
                         "VALUES (KALDO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :cliente, SYSDATE, SYSDATE, 'Z', 0,",
                         "  :historico, USER)"},
                        {{"cliente", Value(cliente)},
                         {"historico", Value("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por "
                                             "problemas com conexão na Internet.")}});
                atualizarSituacaoSefazPedido(pedido, tipo, "N");
                adicionarLinhaResultado(prefixo + " NAO CONSULTADO  |     NÃO    |", kPreto);
                qtdeNaoConsultado += 1;
                continue;
            }
            const std::string xml = F_SEFAZ->XMLCadastro.XML;
            integrations::GravaConsultaSefaz(Value(cliente), cgc, xml, r == 1, integrations::RespostaSefaz::Linhas);
            // Of the remaining results 1 blocks, 0 means enabled and anything else is shown as
            // exempt. Enabled and exempt both store "H" on the order, so only the text on the
            // screen tells them apart.
            if (r == 1) {
                atualizarSituacaoSefazPedido(pedido, tipo, "B");
                adicionarLinhaResultado(prefixo + " BLOQUEADO       |     SIM    |", kVermelho);
                bloqueia();
            } else {
                atualizarSituacaoSefazPedido(pedido, tipo, "H");
                adicionarLinhaResultado(prefixo + (r == 0 ? " HABILITADO      |     NÃO    |" : " ISENTO          |     NÃO    |"),
                                        kVerde);
            }
        } catch (const std::exception& e) {
            // The try covers one client, so a failure prints its row and the loop goes on with the
            // next order.
            adicionarLinhaResultado(integrations::linhaErroConsulta(e), kVermelho);
        }
    }
    adicionarLinhaResultado(kSeparador, kPreto);
    // The answers stay recorded, unless the caller holds a transaction of its own.
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}
