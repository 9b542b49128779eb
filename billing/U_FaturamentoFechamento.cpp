// "Fechamento" and "Frete" of the billing window: the load-list detail window on one list,
// in details or freight mode.
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "framework/routines/Consulta.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;

namespace {

// Whether the list or its child lists still have an item with something to bill.
bool temItensParaFaturar(const Value& romaneio) {
    // NVL maps a list without a master to itself, so one comparison covers the list and its
    // children: for 50, both list 50 and list 51 with master 50 match. One item with any of the
    // three quantities above zero is enough.
    return !U_KALDO::detail::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I",
                                    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                                    "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
                                    " WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :ROMANEIO",
                                    "   AND (I.QUANTIDADE_PESO > 0 OR I.QUANTIDADE_EXPEDIDO > 0 OR I.QUANTIDADE_FATURAR > 0)"},
                                   {{"ROMANEIO", romaneio}})
                .isNull();
}

} // namespace

// The detail window's record edit on the current list; when the edit ends, the list query is
// read again on `reabre` (not 0) before the window is released (released also on an error).
void TF_Faturamento::AbreDetalheRomaneio(double reabre) {
    ui::Released<TF_Faturamento_Detalhe_Romaneio> detalheRomaneio(new TF_Faturamento_Detalhe_Romaneio(this, *this));
    detalheRomaneio->AlteraRegistro(*Q_Romaneio);
    if (reabre != 0) ReabreRomaneios(reabre);
}

void TF_Faturamento::b_fechamentoClick() {
    int n = QuantidadeRomaneiosSelecionados();
    if (n == 0) recusa("Não foi selecionado um romaneio para realizar o Fechamento.", MsgType::Warning);
    if (n > 1) recusa("É permitido selecionar apenas 1 romaneio para realizar o Fechamento .", MsgType::Warning);
    // Puts the cursor on the marked row, which the reads below and the edit in AbreDetalheRomaneio
    // all work on.
    if (!Q_Romaneio->locate("SELECAO_EDOC", Value(std::int64_t(1)))) return;
    Value romaneio = Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO");
    std::string local = Q_Romaneio->fieldByName("LOCAL_EXPEDICAO").asString();
    // An empty or unreadable freight code becomes 0 and so takes the same branch below as modality
    // 0.
    int modalidade = int(rtl::strToFloatDef(Q_Romaneio->fieldByName("CODIGO_MODALIDADE_FRETE").asString(), 0));
    if (RomaneioOrdemTransferenciaAbate(data::valueAsFloat(romaneio))) return;
    // The query runs only for form "R" with shipping place "L"; a single item of mode 'L' with
    // EXPEDIDO = 0 then blocks the closing.
    if (forma_faturamento == "R" && local == "L" &&
        !U_KALDO::detail::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I",
                                 "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                                 " WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO AND I.EXPEDIDO = 0 AND I.MODO_EMBARQUE = 'L'"},
                                {{"ROMANEIO", romaneio}})
             .isNull())
        recusa("Existem itens com leitor que ainda não foram encerrados na expedição. Por favor, verifique! ",
               MsgType::Error);
    // Cleared first, so that a mode left from an earlier click does not carry over. With the
    // parameter at 1, modality 0 turns freight on, 3 leaves it to cobrarFreteCliente, and others,
    // such as 1, stay in details mode.
    frete = false;
    if (Q_Parametros->active() && param("FECHAMENTO_FRETE_FATURAMENTO") == 1) {
        if (modalidade == 0) frete = true;
        else if (modalidade == 3) frete = cobrarFreteCliente(data::valueAsFloat(romaneio));
    }
    Timer1->setEnabled(false);
    if (frete) grava_romaneio = false;
    AbreDetalheRomaneio(data::valueAsFloat(romaneio));
    // Uses the list number saved before the window opened, since the reopening may have moved the
    // cursor.
    if (temItensParaFaturar(romaneio)) AtualizaBotoes();
    if (param("PESQUISA_AUTOMATICA_ROMANEIO") == 1) Timer1->setEnabled(true);
}

void TF_Faturamento::b_freteClick() {
    frete = true;
    grava_romaneio = false;
    Timer1->setEnabled(false);
    // Runs on every way out, including the early return for an empty list and an exception, so
    // freight mode does not outlast this click.
    struct Volta {
        TF_Faturamento* w;
        ~Volta() {
            if (w->param("PESQUISA_AUTOMATICA_ROMANEIO") == 1) w->Timer1->setEnabled(true);
            w->frete = false;
        }
    } volta{this};
    if (!Q_Romaneio->active() || Q_Romaneio->isEmpty()) return;
    Value romaneio = Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO");
    AbreDetalheRomaneio();
    bool habilita = temItensParaFaturar(romaneio);
    b_faturar->setEnabled(habilita);
    Faturar1->enabled = habilita;
}
