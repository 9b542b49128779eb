/*
 * Offers a choice between editing the freight bills of a billed load list and generating more,
 * then opens the window that does it. Confirming runs the base filter's handler first and branches
 * on the radio group: the second item opens the generation dialog, the first looks up the load
 * list's bills and opens the freight-bill list narrowed to them. Both paths work on the origin
 * given to the constructor.
 */
#include "transport/freight/U_Nota_Faturada_CTRC.h"

#include "framework/routines/Sessao.h"
#include "transport/freight/U_Fretes_CTRC.h"

using data::Value;

TF_Nota_Faturada_CTRC::TF_Nota_Faturada_CTRC(ui::Component* owner, frete::OrigemFrete origem)
    : TFilter5(owner), Origem(std::move(origem)) {
    setCaption("Opções");
    RadioGroup1 = create<ui::RadioGroup>("RadioGroup1", this);
    RadioGroup1->setAlign(ui::Align::Client);
    RadioGroup1->setItems({"Editar CTRC", "Gerar CTRC"});
    RadioGroup1->setItemIndex(0);
    // The load list's bills, the oldest first, so the period the list opens on holds them all.
    Q_FreteCTRC = create<data::Query>("Q_FreteCTRC");
    Q_FreteCTRC->sql = {"/*PRG# 8372*/ SELECT f.Id_Frete_Ctrc, f.situacao, f.numero_ctrc, f.codigo_empresa, f.data_emissao,",
                        "       v.data_fechamento_frete",
                        "  FROM KALDO_PEC.frete_ctrc f",
                        "  JOIN KALDO_MAT.nota_saida n ON f.sequencial_nota_saida = n.sequencial_nota_saida",
                        "  LEFT JOIN KALDO_VEN.viagem_transportadora v ON f.id_viagem_transportadora = v.Id_Viagem_Transportadora",
                        " WHERE n.sequencial_romaneio = :sequencial_romaneio",
                        " ORDER BY f.data_emissao, f.numero_ctrc"};
    // The qualified call runs the base class's handler, the plain one this class's own, in that
    // order.
    SpeedButton2->onClick = [this] {
        TFilter5::SpeedButton2Click();
        SpeedButton2Click();
    };
    created();
}

void TF_Nota_Faturada_CTRC::SpeedButton2Click() {
    // Index 1 is the second item; any other value, no selection included, goes on to EditarCTRC.
    if (RadioGroup1->itemIndex() == 1) {
        ui::Released<TF_GerarFrete> g(new TF_GerarFrete(ui::application(), Origem));
        g->showModal();
        return;
    }
    EditarCTRC();
}

void TF_Nota_Faturada_CTRC::EditarCTRC() {
    Q_FreteCTRC->close();
    Q_FreteCTRC->paramByName("sequencial_romaneio").setValue(Value(Origem.romaneio));
    Q_FreteCTRC->open();
    ui::Released<TF_Fretes_CTRC> lista(new TF_Fretes_CTRC(this));
    lista->editar_frete = true;
    data::Query& q = lista->Q_Fretes;
    std::vector<std::string> texto = q.sql.lines();
    q.close();
    // The condition goes after the list's own last line, so that statement must not already end in
    // a WHERE or an ORDER BY. Its parameter can be bound once the new text is set.
    texto.push_back("WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ");
    q.sql = texto;
    rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    // Q_FreteCTRC stands on its first row, the oldest bill, which gives the company and the start
    // of the period. Without bills the company is 0 and the start date null.
    Value empresa = Q_FreteCTRC->isEmpty() ? Value(0) : Q_FreteCTRC->fieldValue("CODIGO_EMPRESA");
    Value inicio = Q_FreteCTRC->isEmpty() ? Value() : Q_FreteCTRC->fieldValue("DATA_EMISSAO");
    lista->Q_Empresa->open();
    lista->cbEmpresa->setKeyValue(empresa);
    if (!inicio.isNull()) lista->dtInicial->setDate(data::valueAsDateTime(inicio).dateOnly());
    lista->dtFinal->setDate(hoje);
    for (ui::CheckBox* c : {lista->cbPendentes, lista->cbImpressos, lista->cbCancelados}) c->setChecked(true);
    q.paramByName("PENDENTES").setValue(Value("P"));
    q.paramByName("IMPRESSOS").setValue(Value("I"));
    q.paramByName("CANCELADOS").setValue(Value("C"));
    q.paramByName("EMPRESA").setValue(empresa);
    q.paramByName("DATA_INICIAL").setValue(inicio);
    q.paramByName("DATA_FINAL").setValue(Value(hoje));
    q.paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(Origem.romaneio));
    q.open();
    lista->showModal();
}
