/*
 * Opens the receivable-title record window for one title of an invoice, with the titles list form
 * serving as owner of the query and of that window. The installer hands abreTitulosDaNota to
 * billing as a callback. On a call it binds and opens the list's query, then either inserts a row
 * filled from the invoice or keeps the title found, and passes the query to the detail form. A
 * null title number selects the insert path.
 */
#include "receivables/TitulosDaNota.h"

#include "billing/TitulosNotaSaida.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

namespace receber {

namespace {

using data::Value;

void abreTitulosDaNota(ui::Component*, const billing::TituloDaNota& t) {
    // The detail form and the query both belong to this list, so it has to live until
    // AlteraRegistro returns; the holder then lets it go on either exit.
    ui::Released<TF_Titulo_Receber_Novo> lista(new TF_Titulo_Receber_Novo(nullptr));
    lista->ServeNotaSaida(t.notaSaida, t.pedido);
    TF_Titulo_Receber_Novo_Detalhe& w = *lista->F_Titulo_Receber_Novo_Detalhe;
    w.B_Novo->setVisible(false);
    w.Novo1->visible = false;
    data::Query& q = *lista->Q_Titulo_Receber;
    const bool novo = t.titulo.isNull();
    q.paramByName("EMPRESA").setValue(novo ? Value(0) : t.empresa);
    // a new title opens the record on no title at all
    q.paramByName("CHAVE").setValue(novo ? Value(-1) : t.titulo);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setValue(Value(std::string("S")));
    q.open();
    if (novo) {
        q.insert();
        auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
        campo("CODIGO_CLIENTE").setValue(t.cliente);
        campo("CODIGO_EMPRESA").setValue(t.empresa);
        campo("CODIGO_EMPRESA_LOCAL").setValue(t.empresa);
        campo("DATA_EMISSAO").setValue(t.emissao);
        campo("ORIGEM").setString("F");
        campo("ID_ESPECIE_COBRANCA").setValue(t.especieCobranca);
        campo("CODIGO_REPRESENTANTE").setValue(t.agente);
        auto e = U_KALDO::detail::abre({"/*PRG #4049*/ SELECT ET.CODIGO_ESPECIE, ET.DESCRICAO, EC.CODIGO_EMPENHO,",
                                        "       EM.DESCRICAO DESCRICAO_EMPENHO, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA",
                                        "  FROM KALDO_FIN.ESPECIE_COBRANCA EC",
                                        "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO ET",
                                        "         ON ET.SEQUENCIAL_ESPECIE_TITULO = EC.SEQUENCIAL_ESPECIE_TITULO",
                                        "  LEFT JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = EC.CODIGO_EMPENHO",
                                        " WHERE EC.ID_ESPECIE_COBRANCA = :E"},
                                       {{"E", t.especieCobranca}});
        if (!e->isEmpty()) {
            // The title species comes through a LEFT JOIN and may be null although the charging
            // species exists; its two fields are then left as the insert made them.
            if (!e->field(0).isNull()) {
                campo("CODIGO_ESPECIE").setValue(e->field(0).value());
                campo("DESCRICAO_ESPECIE_TITULO").setValue(e->field(1).value());
            }
            campo("CODIGO_EMPENHO").setValue(e->field(2).value());
            campo("DESCRICAO_EMPENHO").setValue(e->field(3).value());
            campo("DESCRICAO_ESPECIE_COBRANCA").setValue(e->field(4).value());
        }
        if (!t.valor.isNull()) campo("VALOR").setValue(t.valor);
        if (!t.numero.isNull()) campo("NUMERO_TITULO").setValue(t.numero);
        w.AdrockDBRadioGroup1->setEnabled(false);
    } else if (q.isEmpty()) {
        // The requested title did not come back from the query, so there is no row to edit and the
        // record window is not opened.
        return;
    }
    w.AlteraRegistro(q);
}

} // namespace

void instalaTitulosDaNota() { billing::setJanelaTitulosNota(&abreTitulosDaNota); }

} // namespace receber
