/*
 * Builds a read-only window showing one receivable title, with one labelled edit per row. The
 * constructor does all the work: a table of label and column pairs drives a loop that creates the
 * rows, and each edit is bound to one shared data source, so the window shows the dataset's
 * current record.
 */
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"

#include <utility>

#include "platform/ui/Controls.h"

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(ui::Component* owner,
                                                                                                 data::Dataset& gerado)
    : TF_Consult_Form5(owner) {
    setName("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza");
    setCaption("Detalhes Título Receber");
    // Only the dataset's address goes in here, so the caller's dataset must stay alive as long as
    // the window does.
    DS_TituloReceberGerado = create<data::DataSource>("DS_TituloReceberGerado", &gerado);
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    constexpr std::pair<const char*, const char*> kCampos[] = {
        {"Chave", "SEQUENCIAL_TITULO_RECEBER"},
        {"Local", "DESC_EMPRESA_LOCAL"},
        {"Empresa", "DESC_EMPRESA"},
        {"Espécie", "DESC_ESPECIE_TITULO"},
        {"Número", "NUMERO_TITULO"},
        {"Cliente", "DESC_CLIENTE"},
        {"Emitente", "DESC_EMITENTE"},
        {"Agente", "DESC_AGENTE"},
        {"Empenho", "DESC_EMPENHO"},
        {"Espécie Cobrança", "DESC_ESPECIE_COBRANCA"},
        {"Banco", "DESC_BANCO"},
        {"Conta Corrente", "DESC_CONTA_CORRENTE"},
        {"Emissão", "DATA_EMISSAO"},
        {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL"},
        {"Vencimento", "DATA_VENCIMENTO"},
        {"Moeda", "DESC_MOEDA"},
        {"Valor", "VALOR"},
        {"Multa", "MULTA"},
        {"Mora Diária", "MORA_DIARIA"},
        {"Desconto", "DESCONTO"},
        {"Abatimento", "ABATIMENTO"},
        {"Valor Atualizado", "VALOR_ATUALIZADO"},
        {"Nº Título Banco", "NUMERO_TITULO_BANCO"},
        {"Observação", "DESC_OBSERVACAO"},
        {"Objeto Custo", "DESC_OBJETO_CUSTO"},
    };
    // Rows are numbered from 1 in table order: "Chave" gets pnl1, lbl1 and edt1, "Objeto Custo"
    // gets pnl25. A pair inserted in the middle renames the components after it.
    int i = 0;
    for (const auto& [rotulo, campo] : kCampos) {
        auto* l = create<ui::Panel>("pnl" + std::to_string(++i), p);
        l->setAlign(ui::Align::Top);
        l->setHeight(24);
        create<ui::Label>("lbl" + std::to_string(i), l, rotulo);
        auto* e = create<ui::DbEdit>("edt" + std::to_string(i), l);
        e->setDataSource(DS_TituloReceberGerado);
        e->setDataField(campo);
        e->setReadOnly(true);
        // The std::string makes this a comparison of text; two const char* would compare
        // addresses. Hiding the row's panel hides label and edit together, and the member keeps
        // the edit reachable.
        if (std::string(campo) == "DESC_OBJETO_CUSTO") {
            edtObjetoCusto = e;
            l->setVisible(false);
        }
    }
    created();
}
