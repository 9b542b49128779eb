/*
 * Decides whether a load list may be billed and builds the SQL text that bills it, without running
 * a query or keeping state between calls. Each check takes a struct the caller has already filled
 * and returns the first refusal it meets, so the order of the tests decides which message the user
 * sees; an empty optional means go on. The SQL builders return lines of text for the caller to
 * bind and execute. Only avisaNaoDisponivel shows anything on the screen itself.
 */
#include "billing/Faturar.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace billing {

using ui::MsgType;

// NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :ROMANEIO, written so that the keys'
// indexes find the few lists
const char* const kFamilia = "(R.SEQUENCIAL_ROMANEIO_MESTRE = :ROMANEIO OR (R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL AND "
                             "R.SEQUENCIAL_ROMANEIO = :ROMANEIO))";

// The bind :data exists only in the family form, so the caller must choose its binds by the same
// flag. The family loop takes the list itself and those that name it as master, in ascending
// number; an error in one list leaves the loop before the later ones are billed.
std::vector<std::string> blocoFaturamento(bool familia) {
    if (!familia) return {"/*PRG# 4405*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:seq_romaneio); END;"};
    return {"/*PRG# 4405*/ BEGIN",
            "  FOR REG IN (SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO",
            "               WHERE SEQUENCIAL_ROMANEIO = :seq_romaneio",
            "                  OR SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio",
            "               ORDER BY SEQUENCIAL_ROMANEIO) LOOP",
            "    KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(REG.SEQUENCIAL_ROMANEIO, :data);",
            "  END LOOP;",
            "END;"};
}

// The new number is an optional prefix, the invoice number and the old number from the position
// KALDO.POS gives for '-'. The bind :ROMANEIO stands four times in the finished text, twice in
// each copy of the family condition, and must get the same value in all of them.
std::vector<std::string> blocoNumeroTitulos() {
    // the invoices' titles of the family, in production, of invoices still to be sent; one
    // statement for all of them
    const std::vector<std::string> titulos = {
        "              FROM KALDO_MAT.NOTA_SAIDA NS",
        "              JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "              JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        "              JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = NS.CODIGO_EMPRESA",
        "              LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP",
        "                ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "              JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "                                                              AND RT.SEQUENCIAL_NOTA_SAIDA = "
        "NS.SEQUENCIAL_NOTA_SAIDA",
        "             WHERE " + std::string(kFamilia),
        "               AND NS.SITUACAO <> 'I'",
        "               AND PA.IDENTIFICACAO_AMBIENTE_NFE = 1",
        "               AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) = 0",
        "               AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.ARQUIVO_TEXTO_NFE A",
        "                                WHERE A.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)"};
    // The CASE has no ELSE: for other titles it gives null, which Oracle's || joins as empty text,
    // so the number then starts with the invoice.
    std::vector<std::string> out = {
        "/*PRG#8110*/ UPDATE KALDO_FIN.TITULO_RECEBER TR",
        "   SET NUMERO_TITULO = CASE WHEN TR.VALOR = TR.VALOR_ICMSST_ANTECIPADO THEN 'ICMS Antecipado / ' END ||",
        "       TO_CHAR((SELECT MAX(NS.NOTA_SAIDA)"};
    // First copy of the query: the line added after it ties it to the title being updated, and MAX
    // leaves one number when a title belongs to several invoices.
    out.insert(out.end(), titulos.begin(), titulos.end());
    out.push_back("               AND RT.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER)) ||");
    out.push_back("       SUBSTR(TR.NUMERO_TITULO, KALDO.POS('-', TR.NUMERO_TITULO))");
    out.push_back(" WHERE TR.SEQUENCIAL_TITULO_RECEBER IN (SELECT RT.SEQUENCIAL_TITULO_RECEBER");
    // Second copy, not tied to TR: it limits the update to titles that have such an invoice.
    // Without it the first copy would give null for the others and their numbers would lose the
    // invoice part. A condition added to the shared lines acts on both copies.
    out.insert(out.end(), titulos.begin(), titulos.end());
    // Closes the IN list; the parenthesis already on that line belongs to NOT EXISTS.
    out.back() += ")";
    return out;
}

// Departure times are tested first, then the list's state, then the billing day, so a list with
// several problems shows just the first.
std::optional<Recusa> validaFaturar(const RomaneioFaturar& r) {
    if (r.horaSaidaFaturamento == 1) {
        std::string saida = rtl::trim(r.horarioSaida);
        // A time of "0" counts as not filled in, also with blanks around it; "00:00" passes.
        if (saida.empty() || saida == "0")
            return Recusa{"O horário de saída deve ser preenchido manualmente no Romaneio antes de faturar\".",
                          MsgType::Warning};
        if (r.exportacao == 1 && rtl::trim(r.horarioSaidaRemessa).empty())
            return Recusa{"O horário de saída \"Simples Remessa\" deve ser preenchido manualmente no Romaneio antes de "
                          "faturar\".",
                          MsgType::Warning};
    }
    // Compared without trimming, so an empty state is refused as well.
    if (r.tipoRomaneio != "A")
        return Recusa{"Para faturar o Romaneio deve estar com a situação \"Apto a Faturar\".", MsgType::Warning};
    if (r.controleDataFaturamento == 1) {
        // An empty state means the day has no row, which is treated like "P": not opened yet.
        if (r.situacaoDataFaturamento.empty() || r.situacaoDataFaturamento == "P")
            return Recusa{"Operação não permitida! A Data de Faturamento escolhida não foi aberta!", MsgType::Warning};
        if (r.situacaoDataFaturamento == "F")
            return Recusa{"Operação não permitida! A Data de Faturamento escolhida está Fechada!", MsgType::Warning};
    }
    return std::nullopt;
}

// Goes through exported products, freight, distribution and weighing in that order. A parameter
// that turns a group off skips the whole group, whatever its data hold.
std::optional<Recusa> validaFaturamento(const DadosFaturamento& d) {
    for (const ProdutoExportado& p : d.exportados) {
        // Must stay before the comparison below, which dereferences the optional.
        if (!p.quantidadeFaturar)
            return Recusa{"ATENÇÃO! Produto : " + p.descricao + ", não encontrato para o Faturamento!", MsgType::Warning};
        // The quantities are compared exactly, with no tolerance: 10.5 to bill against 10.25
        // exported is refused.
        if (*p.quantidadeFaturar != p.quantidadeExportada)
            return Recusa{"ATENÇÃO! O produto: " + p.descricao + ", possui a quantidade a faturar de ( " +
                              rtl::floatToStr(*p.quantidadeFaturar) + " ) e a quantidade exportada de ( " +
                              rtl::floatToStr(p.quantidadeExportada) + " ) !",
                          MsgType::Warning};
    }
    // Both freight refusals need modality 0, which a null modality also gives. A missing value is
    // reported before a freight not yet closed.
    if (d.fechamentoFreteFaturamento == 1) {
        if (d.freteSemValor && d.modalidadeFrete == 0)
            return Recusa{"ATENÇÃO! Valor do Frete não informado no Romaneio.", MsgType::Warning};
        if (d.modalidadeFrete == 0 && !d.freteFechado)
            return Recusa{"ATENÇÃO! É necessário calcular o frete na tela de fechamento, antes de realizar o faturamento "
                          "do Romaneio: " +
                              rtl::floatToStr(d.romaneio),
                          MsgType::Warning};
    }
    // With zazadari at 0, a distribution is still demanded when distribuir is "C" and the branch
    // is a frigorifico; with either of these missing the list passes.
    if (d.distribuicaoZazadari == "A" && (d.zazadari > 0 || (d.distribuir == "C" && d.frigorifico)) &&
        !d.possuiDistribuicao)
        return Recusa{"É necessário fazer a distribuição! ", MsgType::Custom};
    if (d.desabilitarPesagemBalancao == 0) {
        // The optional date is both the flag for a missing gross weight and the day shown in the
        // message, so both optionals are tested before they are dereferenced.
        if (d.idPesagem && d.pesagemSemPesoBruto)
            return Recusa{"ATENÇÃO! A Pesagem número " + rtl::floatToStr(*d.idPesagem) + " do dia " +
                              rtl::formatDateTime("dd/mm/yyyy", *d.pesagemSemPesoBruto) +
                              " não possui \"Peso Bruto\" informado!",
                          MsgType::Warning};
        if (!d.idPesagem && d.obrigaConferenciaPesagem > 0)
            return Recusa{"Atenção! Para este romaneio é obrigatório a pesagem do caminhão. Por favor, informe a pesagem "
                          "para continuar com o faturamento!",
                          MsgType::Error};
    }
    return std::nullopt;
}

// The two limits are taken as a pair, never mixed: a fleet band of 500 and 0 against company
// limits of 300 and 200 gives 300 and 200.
BandaPeso bandaPeso(double maximoEmpresa, double minimoEmpresa, std::optional<BandaPeso> frota) {
    if (frota && frota->maximo > 0 && frota->minimo > 0) return *frota;
    return {maximoEmpresa, minimoEmpresa};
}

// The lower limit is given as a positive number and negated here, and a difference equal to a
// limit is inside the band. With limits 300 and 200 and 10000 dispatched, 10250 weighed gives 0,
// while 9700 gives -300.
double diferencaPeso(double pesoLiquidoPesagem, double pesoTotalExpedido, BandaPeso banda) {
    double d = pesoLiquidoPesagem - pesoTotalExpedido;
    return d > banda.maximo || d < banda.minimo * -1.0 ? d : 0;
}

std::optional<Recusa> validaJustificativa(const std::string& justificativa) {
    // Trimming takes off the blanks at the ends only; those between words count, so "abcd  efgh"
    // with two blanks has ten characters and passes.
    if (rtl::length(rtl::trim(justificativa)) < 10)
        return Recusa{"A justificativa deverá conter pelo menos 10 (Dez) caracteres!", MsgType::Warning};
    return std::nullopt;
}

// The checks after the column comparisons look at r alone. The reference list must therefore also
// be passed as r once, or its own state, MDF-e and master are not tested.
std::optional<Recusa> validaAgrupamento(const RomaneioAgrupar& ref, const RomaneioAgrupar& r) {
    const std::string p = "Para continuar todos os romaneios selecionados devem ";
    // Pairs a column with the end of its message, so a further column to compare needs just one
    // more row; the order of the rows is the order of the refusals.
    struct Igual {
        const std::string RomaneioAgrupar::*campo;
        const char* texto;
    };
    static const Igual iguais[] = {
        {&RomaneioAgrupar::data, "ser da mesma \"Data\"."},
        {&RomaneioAgrupar::dataFaturamento, "ser da mesma \"Data Faturamento\"."},
        {&RomaneioAgrupar::placa, "ter a mesma \"Placa\"."},
        {&RomaneioAgrupar::veiculo, "ter o mesmo \"Veículo\"."},
        {&RomaneioAgrupar::transportadora, "ser a mesma \"Transportadora\"."},
        {&RomaneioAgrupar::motorista, "o mesmo \"Motorista\"."},
    };
    // The texts must match exactly: a trailing blank in one of them makes the lists differ.
    for (const Igual& i : iguais)
        if (r.*i.campo != ref.*i.campo) return Recusa{p + i.texto};
    if (r.tipoRomaneio != "I") return Recusa{p + "estar \"Faturados\" e \"Autorizados\"."};
    if (!rtl::trim(r.idMdfe).empty()) return Recusa{"Para continuar nenhum romaneio selecionado pode ter MDF-e relacionado."};
    if (!rtl::trim(r.mestre).empty())
        return Recusa{"Para continuar nenhum romaneio selecionado pode ter \"Romaneio Mestre\"."};
    if (rtl::trim(r.rm) == "1")
        return Recusa{"Para continuar nenhum romaneio selecionado pode ser um \"Romaneio Mestre\"."};
    return std::nullopt;
}

// Returns a reference to a static list, valid until the program ends. The names in blocosPainel
// are all taken from this one, so a renamed block must change in both.
const std::vector<std::string>& todosBlocosPainel() {
    static const std::vector<std::string> todos = {
        "CRITERIO-DATA-SAIDA",    "CRITERIO-EMISSAO-NORMAL",          "CRITERIO-FATURADO",
        "CRITERIO-FATURADO-02",   "CRITERIO-AUTORIZADO",              "CRITERIO-DIGITACAO",
        "CRITERIO-PROCESSAMENTO", "CRITERIO-CONTINGENCIA",            "CRITERIO-CONTINGENCIA-ANTERIORES",
        "CRITERIO-EMISSAO-CONTINGENCIA", "CRITERIO-DENEGADO",         "CRITERIO-CANCELADA"};
    return todos;
}

// The position of a row is its counter, so rows can't be reordered. Row 5 differs from row 4 in
// its first block: earlier contingencies in place of the departure date.
const std::vector<std::string>& blocosPainel(int contador) {
    static const std::vector<std::string> blocos[8] = {
        {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL"},
        {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-AUTORIZADO"},
        {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-DIGITACAO"},
        {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-PROCESSAMENTO"},
        {"CRITERIO-DATA-SAIDA", "CRITERIO-CONTINGENCIA", "CRITERIO-EMISSAO-CONTINGENCIA", "CRITERIO-PROCESSAMENTO"},
        {"CRITERIO-CONTINGENCIA-ANTERIORES", "CRITERIO-CONTINGENCIA", "CRITERIO-EMISSAO-CONTINGENCIA",
         "CRITERIO-PROCESSAMENTO"},
        {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-DENEGADO"},
        {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-CANCELADA"},
    };
    // A counter outside 0 to 7 gets the blocks of counter 0 instead of reading past the array.
    return blocos[contador < 0 || contador > 7 ? 0 : contador];
}

// The complement is joined directly after the sentence, so it must bring its own punctuation or
// leading blank.
std::string textoNaoDisponivel(const std::string& acao, const std::string& complemento) {
    return "A ação \"" + acao + "\" ainda não está disponível nesta versão do sistema" + complemento;
}

void avisaNaoDisponivel(const std::string& acao) {
    ui::messageDlg(textoNaoDisponivel(acao), MsgType::Information, ui::Buttons_OK);
}

} // namespace billing
