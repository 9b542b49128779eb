// Purchase orders the invoice delivers: the order list's update, its row events and the
// add and remove buttons, through the order window; the order items under each invoice
// item and the history of an order item's invoices.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_OC_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"
#include "purchases/U_Nota_Entrada_Novo.h"

using data::Value;
using purchases::editando;

namespace {

const char* const kVariasOrdens =
    "Operação não permitida! Está configurado nos Parâmetros Nota Entrada que não permite Várias Ordens de Compra "
    "para a mesma nota fiscal. Por favor verifique.";

bool temOrdemGravada(const Value& nota) {
    return !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE",
                                    " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND ROWNUM = 1"},
                                   {{"nota", nota}})
                .isNull();
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::ligaOrdens() {
    auto* upd = create<data::UpdateSql>("Upd_Ordem_Compra_Entregue");
    upd->insertSql.setText(
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA,\n"
        "  NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA)\n"
        "VALUES (:ID_ORDEM_COMPRA_ENTREGUE, :SEQUENCIAL_NOTA_ENTRADA, :NUMERO_ORDEM_COMPRA, :ANO_ORDEM_COMPRA)");
    upd->modifySql.setText(
        "/*PRG# 1754*/ UPDATE KALDO_MAT.ORDEM_COMPRA_ENTREGUE SET NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA,\n"
        "  ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_ENTREGUE = :OLD_ID_ORDEM_COMPRA_ENTREGUE");
    upd->deleteSql.setText("/*PRG# 1754*/ DELETE FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE\n"
                           " WHERE ID_ORDEM_COMPRA_ENTREGUE = :OLD_ID_ORDEM_COMPRA_ENTREGUE");
    Q_Ordem_Compra_Entregue->setCachedUpdates(true);
    Q_Ordem_Compra_Entregue->setUpdateObject(upd);
    Q_Ordem_Compra_Entregue->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_ORDEM_COMPRA_ENTREGUE")
            .setValue(Value(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_ORDEM_COMPRA_ENTREGUE")));
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    };
    Q_Ordem_Compra_Entregue->beforePost = [this](data::Dataset& d) { Q_Ordem_Compra_EntregueBeforePost(d); };
    Q_Ordem_Compra_Entregue->afterPost = [this](data::Dataset& d) { Q_Ordem_Compra_EntregueAfterPost(d); };
    Q_Ordem_Compra_Entregue->afterDelete = [this](data::Dataset& d) { Q_Ordem_Compra_EntregueAfterDelete(d); };

    NotaDaOrdem n;
    n.nota = &nota();
    n.ordens = Q_Ordem_Compra_Entregue;
    n.fonte = DS_Ordem_Compra_Entregue;
    n.geraItens = [this] { return configInt("GERAR_ITEM_ENTRADA") == 1 && TabSheetItens->tabVisible(); };
    n.reabreItens = [this] {
        Q_Item_Entrada->close();
        Q_Item_Entrada->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
        Q_Item_Entrada->open();
    };
    n.descontosExit = [this] { DBEdit8Exit(); };
    n.despesasExit = [this] { DBEdit9Exit(); };
    F_Nota_Entrada_Detalhe_Ordem_Novo = new TF_Nota_Entrada_Detalhe_Ordem_Novo(this, std::move(n));

    b_add_ordem->onClick = [this] { b_add_ordemClick(); };
    b_exclui_ordem->onClick = [this] { b_exclui_ordemClick(); };
    Adiciona1->onClick = [this] { b_add_ordem->click(); };
    Exclui1->onClick = [this] { b_exclui_ordem->click(); };
    criaItensOrdemCompra();
}

bool TF_Nota_Entrada_Detalhe_Novo::permiteVariasOrdens() const {
    Value v = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT NVL(PERMITE_VARIAS_ORDENS_COMPRA, 1)",
                                      "  FROM KALDO_MAT.NOTA_ENTRADA_PARAMETROS WHERE CODIGO_EMPRESA = :empresa"},
                                     {{"empresa", campo("CODIGO_EMPRESA")}});
    return v.isNull() || data::valueAsInteger(v) != 0;
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_ordemClick() {
    if (!b_add_ordem->enabled()) return;
    Value chave = campo("SEQUENCIAL_NOTA_ENTRADA");
    bool temItens = !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.ITEM_ENTRADA",
                                              " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND ROWNUM = 1"},
                                             {{"nota", chave}})
                         .isNull();
    if (temItens && ui::messageDlg("Atencão! Existem itens lançados na Nota de Entrada. Confirmar a Operação ?",
                                   ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    gravaNota();
    if (!permiteVariasOrdens() && temOrdemGravada(campo("SEQUENCIAL_NOTA_ENTRADA"))) {
        ui::messageDlg(kVariasOrdens, ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    F_Nota_Entrada_Detalhe_Ordem_Novo->NovoRegistro(*Q_Ordem_Compra_Entregue);
    PesoNota();   // the items the order brought
    DBEdit7Exit();
    if (editando(nota())) Valor_Total();
    gravaNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_ordemClick() {
    if (!b_exclui_ordem->enabled() || Q_Ordem_Compra_Entregue->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Ordem_Novo->ExcluiRegistro(*Q_Ordem_Compra_Entregue);
}

void TF_Nota_Entrada_Detalhe_Novo::Q_Ordem_Compra_EntregueBeforePost(data::Dataset& ordem) {
    data::Field& numero = ordem.fieldByName("NUMERO_ORDEM");
    if (!permiteVariasOrdens() && temOrdemGravada(campo("SEQUENCIAL_NOTA_ENTRADA")) && !numero.isNull()) {
        ui::messageDlg(kVariasOrdens, ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (numero.isNull()) throw rtl::Abort();
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA, O.CODIGO_EMPENHO, O.DATA_EMISSAO,",
         "       " + purchases::prazoPagamentoSql("O") + " PRAZO_PAGAMENTO",
         "  FROM KALDO_MAT.ORDEM_COMPRA O",
         " WHERE RTRIM(LTRIM(O.NUMERO_ORDEM)) = RTRIM(LTRIM(:numero_ordem))", purchases::kGrupoFornecedor},
        {{"numero_ordem", numero.value()}, {"fornecedor", purchases::chaveFornecedor(nota())}});
    if (q->isEmpty()) {
        ui::messageDlg("Ordem compra inexistente ou não pertence ao mesmo fornecedor da nota !", ui::MsgType::Error,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    for (const char* c : {"NUMERO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"})
        if (data::Field* f = ordem.findField(c)) f->setValue(q->fieldByName(c).value());
    data::Field& emissaoNota = nota().fieldByName("DATA_EMISSAO");
    data::Field& emissaoOrdem = q->fieldByName("DATA_EMISSAO");
    if (validar_emissao_compra() && !emissaoNota.isNull() && !emissaoOrdem.isNull() &&
        emissaoNota.asFloat() < emissaoOrdem.asFloat()) {
        ui::messageDlg("A emissão da ordem compra (" + emissaoOrdem.asString() +
                           ") não pode ser maior que a emissão da nota (" + emissaoNota.asString() + ") !",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::Q_Ordem_Compra_EntregueAfterPost(data::Dataset& ordem) {
    if (!ordem.updatesPending()) return;
    ordem.applyUpdates();
    ordem.commitUpdates();
    nota_entrada::gravaSemTransacao();
}

void TF_Nota_Entrada_Detalhe_Novo::Q_Ordem_Compra_EntregueAfterDelete(data::Dataset& ordem) {
    Q_Ordem_Compra_EntregueAfterPost(ordem);
}

// ---- Purchase-order items of the invoice's materials ---------------------------------

void TF_Nota_Entrada_Detalhe_Novo::criaItensOrdemCompra() {
    b_Historico_OC = create<ui::Button>("b_Historico_OC", Panel7, "Histórico OC");
    b_Historico_OC->setVisible(false);
    b_Historico_OC->onClick = [this] { b_Historico_OCClick(); };
    Q_ItensOrdemCompra = nota_entrada::consulta(
        *this, "Q_ItensOrdemCompra",
        {"/*PRG# 1754*/ SELECT I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.ID_ITEM_COMPRA, I.CODIGO_MATERIAL,",
         "       M.DESCRICAO DESCR_MATERIAL, M.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, I.QUANTIDADE_RECEBIDA,",
         "       I.VALOR_UNITARIO, I.FRETE, I.VALOR_ICMS_ST + I.VALOR_IPI VALOR_IMPOSTOS,",
         "       I.DESCONTO_VALOR, I.ACRESCIMO_VALOR, I.VALOR_TOTAL,",
         "       I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA ANO_NUMERO_ORDEM_COMPRA,",
         "       NVL(I.QUANTIDADE, 0) - NVL(I.QUANTIDADE_RECEBIDA, 0) QUANTIDADE_SALDO,",
         "       I.CODIGO_MATERIAL || ' - ' || M.DESCRICAO CODIGO_DESCRICAO_MATERIAL",
         "  FROM KALDO_MAT.ITEM_COMPRA I",
         "  JOIN KALDO_MAT.ORDEM_COMPRA_ENTREGUE E ON E.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA",
         "   AND E.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA",
         "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
         " WHERE E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada",
         "   AND (:codigo_material IS NULL OR I.CODIGO_MATERIAL = :codigo_material)",
         " ORDER BY I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.ID_ITEM_COMPRA"});
    Q_ItensOrdemCompra->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR_UNITARIO", "FRETE", "VALOR_IMPOSTOS", "ACRESCIMO_VALOR", "DESCONTO_VALOR", "VALOR_TOTAL"})
            d.fieldByName(c).setDisplayFormat("#,###,###,##0.00");
        for (const char* c : {"QUANTIDADE", "QUANTIDADE_RECEBIDA", "QUANTIDADE_SALDO"})
            d.fieldByName(c).setDisplayFormat("#,###,###,##0.0000 UN");
    };
    Q_ItensOrdemCompra->afterScroll = [this](data::Dataset&) { AtualizaBotaoHistoricoOC(); };
    DS_ItensOrdemCompra = nota_entrada::fonte(*this, "DS_ItensOrdemCompra", Q_ItensOrdemCompra);
    view_ItensOrdemCompra = create<ui::GridView>("view_ItensOrdemCompra");
    view_ItensOrdemCompra->setDataSource(DS_ItensOrdemCompra);
    view_ItensOrdemCompra->readOnly = true;
    for (auto [f, t] : {std::pair{"DESCR_MATERIAL", "Nome"}, {"QUANTIDADE", "Qtd. Solicitada"},
                        {"QUANTIDADE_RECEBIDA", "Qtd. Recebida"}, {"CODIGO_UNIDADE_MEDIDA", "Und."},
                        {"VALOR_UNITARIO", "Vl. Unitário"}, {"FRETE", "Frete"}, {"VALOR_IMPOSTOS", "Impostos"},
                        {"DESCONTO_VALOR", "Desconto"}, {"ACRESCIMO_VALOR", "Acréscimo"}, {"VALOR_TOTAL", "Total"}})
        view_ItensOrdemCompra->addColumn(f, t);
    grd_ItensEntrada->view()->addDetail(view_ItensOrdemCompra, "CODIGO_MATERIAL", "CODIGO_MATERIAL");

    // the delivered orders, the current item and a collapsed group decide the button
    Q_Ordem_Compra_Entregue->afterOpen = [this](data::Dataset&) {
        reabreItensOrdemCompra(Value());
        AtualizaBotaoHistoricoOC();
    };
    auto rolagem = Q_Item_Entrada->afterScroll;
    Q_Item_Entrada->afterScroll = [this, rolagem](data::Dataset& d) {
        if (rolagem) rolagem(d);
        Q_Item_EntradaAfterScroll(d);
    };
    auto grupo = grd_ItensEntrada->view()->onGroupExpandChanged;
    grd_ItensEntrada->view()->onGroupExpandChanged = [this, grupo](int id, bool expandido) {
        if (grupo) grupo(id, expandido);
        if (!expandido) b_Historico_OC->setVisible(false);
    };
}

void TF_Nota_Entrada_Detalhe_Novo::reabreItensOrdemCompra(const Value& material) {
    Q_ItensOrdemCompra->close();
    Q_ItensOrdemCompra->paramByName("sequencial_nota_entrada").setValue(chaveNota());
    Q_ItensOrdemCompra->paramByName("codigo_material").setValue(material);
    Q_ItensOrdemCompra->open();
}

// A selection walk leaves the item window's supplier code and the history button alone.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterScroll(data::Dataset& item) {
    if (vSelecao) return;
    if (TF_Nota_Entrada_Detalhe_Item_Novo* janela = janelaItem())
        if (data::Field* f = item.findField("CODIGO_MATERIAL_FORNECEDOR"))
            janela->tela().Edit1->setText(f->isNull() ? std::string() : f->asString());
    AtualizaBotaoHistoricoOC();
}

void TF_Nota_Entrada_Detalhe_Novo::AtualizaBotaoHistoricoOC() {
    if (!b_Historico_OC) return;
    if (!Q_Ordem_Compra_Entregue->active() || Q_Ordem_Compra_Entregue->isEmpty() || !Q_Item_Entrada->active() ||
        Q_Item_Entrada->isEmpty()) {
        b_Historico_OC->setVisible(false);
        return;
    }
    Value item = U_KALDO::detail::valor(
        {"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.ITEM_COMPRA I",
         "  JOIN KALDO_MAT.ORDEM_COMPRA_ENTREGUE E ON E.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA",
         "   AND E.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA",
         " WHERE E.SEQUENCIAL_NOTA_ENTRADA = :nota AND I.CODIGO_MATERIAL = :material AND ROWNUM = 1"},
        {{"nota", chaveNota()}, {"material", Q_Item_Entrada->fieldByName("CODIGO_MATERIAL").value()}});
    b_Historico_OC->setVisible(!item.isNull());
}

void TF_Nota_Entrada_Detalhe_Novo::b_Historico_OCClick() {
    if (!b_Historico_OC->visible() || !Q_Item_Entrada->active() || Q_Item_Entrada->isEmpty()) return;
    // the item grid shows every material's order items again afterwards
    struct Volta {
        TF_Nota_Entrada_Detalhe_Novo* w;
        ~Volta() {
            try {
                w->reabreItensOrdemCompra(Value());
            } catch (...) {
            }
        }
    } volta{this};
    reabreItensOrdemCompra(Q_Item_Entrada->fieldByName("CODIGO_MATERIAL").value());
    if (Q_ItensOrdemCompra->isEmpty()) return;
    ui::Released<TF_Nota_Entrada_Detalhe_OC_Novo> janela(new TF_Nota_Entrada_Detalhe_OC_Novo(this, DS_ItensOrdemCompra));
    Q_ItensOrdemCompra->first();
    janela->AbreNotas(Q_ItensOrdemCompra->fieldByName("ANO_ORDEM_COMPRA").value(),
                      Q_ItensOrdemCompra->fieldByName("NUMERO_ORDEM_COMPRA").value(),
                      Q_ItensOrdemCompra->fieldByName("CODIGO_MATERIAL").value());
    janela->lbMaterial->setCaption(Q_ItensOrdemCompra->fieldByName("CODIGO_DESCRICAO_MATERIAL").asString());
    janela->showModal();
}
