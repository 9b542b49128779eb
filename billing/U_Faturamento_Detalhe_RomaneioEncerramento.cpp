// Closing and reopening a load list in its detail window: the seal, the dispatched weights
// and quantities, the freight closure, and the release for billing with who and when.
#include "billing/RegrasDetalheRomaneio.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Text.h"

#include <initializer_list>

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// An item changed by a closing or reopening, as its post stores it: the quantity to bill
// follows the dispatched one, and the gross weight is worked out again unless it is typed
// (or the list is an export list). Written in the transaction of the list's save.
struct ItemPostado {
    Value id;
    bool recalculaPesoBruto = false;
};

void atualizaItem(const ItemPostado& item, const std::string& atribuicoes) {
    std::string sql = atribuicoes + ", QUANTIDADE_EXPEDIDO = NVL(QUANTIDADE_EXPEDIDO, 0),"
                                    " QUANTIDADE_FATURAR = NVL(QUANTIDADE_EXPEDIDO, 0), CANCELADO = NVL(CANCELADO, 0)";
    if (item.recalculaPesoBruto)
        sql += ", QUANTIDADE_PESO_BRUTO = KALDO_VEN.PESO_BRUTO_PRODUTO(SEQUENCIAL_PRODUTO, QUANTIDADE_PESO, 0,"
               " NVL(QUANTIDADE_EXPEDIDO, 0))";
    executa({"/*PRG#4407*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET " + sql,
             " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"},
            {{"SEQUENCIAL_ITEM_PEDIDO", item.id}});
}

} // namespace

void TF_Faturamento_Detalhe_Romaneio::btnEncerrarClick() {
    fat_.grava_romaneio = true;
    // After closing, reopening or a "No" (a refused check leaves the look as it was): the
    // items' quantities follow the list's closing alone.
    auto final = [this] {
        HabilitaEdicaoPorLacre(campo("NUMERO_LACRE").asString());
        EdicaoColunasItens(!fechado());
    };
    data::Query& itens = *Q_Item_Pedido;
    // The current item's gross weight is worked out again when it is posted (as the grid's post does).
    auto recalculaPesoBruto = [this, &itens] {
        return !v_pedido_exportacao && itens.fieldByName("INF_PESO_BRUTO_FECHA_ROMANEIO").asInteger() == 0;
    };
    // Saves the list with the items' changes in its transaction: the list's checks (and their
    // boxes) run first, the items are written once they passed, and the commit takes both.
    // When the save is refused the list keeps what the user typed, not the release.
    auto grava = [this](std::initializer_list<const char*> liberacao, const std::function<void()>& itensGravados) {
        PassoNaGravacao itens(*this, itensGravados);
        try {
            gravaEVolta();
        } catch (...) {
            for (const char* f : liberacao)
                if (editandoRomaneio()) campo(f).setValue(campo(f).oldValue());
            AbreItens();
            throw;
        }
    };

    if (!fechado()) {
        if (ui::messageDlg("Deseja fechar o Romaneio? ", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            return final();
        if (DBEditLacre->focused() && teHorarioLacre->canFocus()) teHorarioLacre->setFocus();
        if (rtl::trim(campo("NUMERO_LACRE").asString()).empty())
            recusa("Atenção! É necessário informar o número do lacre!", MsgType::Error);
        exigeTransporteMonitorado();
        vCodigoModalidadeFrete = int(campo("CODIGO_MODALIDADE_FRETE").asInteger());
        fat_.frete = parametroFat("FECHAMENTO_FRETE_FATURAMENTO") == 1 &&
                     (vCodigoModalidadeFrete == 0 ||
                      (vCodigoModalidadeFrete == 3 && fat_.cobrarFreteCliente(campo("SEQUENCIAL_ROMANEIO").asFloat())));
        HabilitaBotoesFrete();
        if (fat_.grava_romaneio && fat_.frete && campo("DATA_FECHAMENTO_FRETE").isNull())
            recusa("Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do lacre!",
                   MsgType::Warning);
        if (itens.state() == data::DatasetState::Edit) itens.post();
        // Every item is checked before anything is written.
        std::vector<billing::ItemEncerramento> lista;
        std::vector<ItemPostado> cancelados, expedidos;
        for (itens.first(); !itens.eof(); itens.next()) {
            billing::ItemEncerramento i;
            i.numeroPedido = itens.fieldByName("NUMERO_PEDIDO").asString();
            i.codigoProduto = itens.fieldByName("CODIGO_PRODUTO").asString();
            i.descricao = itens.fieldByName("DESCRICAO").asString();
            i.cancelado = itens.fieldByName("CANCELADO").asInteger() == 1;
            i.quantidadePeso = itens.fieldByName("QUANTIDADE_PESO").asFloat();
            i.quantidadeExpedida = itens.fieldByName("QUANTIDADE_EXPEDIDO").asFloat();
            i.pesoLiquido = itens.fieldByName("PESO_LIQUIDO").asFloat();
            lista.push_back(i);
            ItemPostado id{itens.fieldValue("SEQUENCIAL_ITEM_PEDIDO"), recalculaPesoBruto()};
            if (i.cancelado) cancelados.push_back(id);
            else if (i.quantidadeExpedida > 0 && itens.fieldByName("MODO_EMBARQUE").asString() == "B")
                expedidos.push_back(id);
        }
        if (auto r = billing::RecusaEncerramento(lista, parametroFat("CONSISTE_EXPED_PESO_LIQUIDO") == 1))
            recusa(*r, MsgType::Error);
        // The list, then its items, in the transaction of the list's save.
        Altera();
        campo("DATA_LIBERACAO_FATURAMENTO").setDateTime(U_KALDO::ServerDateTime());
        campo("USUARIO_LIBERACAO_FATURAMENTO").setString(U_KALDO::UsuarioAtual());
        grava({"DATA_LIBERACAO_FATURAMENTO", "USUARIO_LIBERACAO_FATURAMENTO"}, [&] {
            for (const ItemPostado& id : cancelados)
                atualizaItem(id, "ROTULO = 'CANCELADO', EXPEDIDO = 1, QUANTIDADE = 0");
            for (const ItemPostado& id : expedidos) atualizaItem(id, "EXPEDIDO = 1");
        });
    } else {
        if (ui::messageDlg("Deseja reabrir o romaneio? ", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            return final();
        if (!valor({"/*PRG#4407*/ SELECT 1 FROM KALDO_VEN.PEDIDO",
                    " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND DATA_FATURAMENTO IS NOT NULL"},
                   {{"SEQUENCIAL_ROMANEIO", seq()}})
                 .isNull())
            recusa("Atenção romaneio já faturado! Não é permitido desfazer o encerramento!", MsgType::Error);
        if (itens.state() == data::DatasetState::Edit) itens.post();
        struct Reaberto {
            ItemPostado item;
            bool restaura;
        };
        std::vector<Reaberto> reabertos;
        for (itens.first(); !itens.eof(); itens.next())
            reabertos.push_back({{itens.fieldValue("SEQUENCIAL_ITEM_PEDIDO"), recalculaPesoBruto()},
                                 itens.fieldByName("CANCELADO").asInteger() == 1 &&
                                     itens.fieldByName("MODO_EMBARQUE").asString() == "B"});
        Altera();
        for (const char* f : {"DATA_LIBERACAO_FATURAMENTO", "USUARIO_LIBERACAO_FATURAMENTO", "NUMERO_LACRE"})
            campo(f).clear();
        grava({"DATA_LIBERACAO_FATURAMENTO", "USUARIO_LIBERACAO_FATURAMENTO", "NUMERO_LACRE"}, [&] {
            for (const Reaberto& r : reabertos)
                atualizaItem(r.item, r.restaura ? "ROTULO = NULL, QUANTIDADE = QUANTIDADE_ORIGINAL, EXPEDIDO = 0"
                                                : "EXPEDIDO = 0");
        });
    }
    AbreItens();
    final();
}
