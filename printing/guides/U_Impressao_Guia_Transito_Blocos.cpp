// Transit guides whose boxes are filled by a block of the certificate window: the
// Murvane, Ximber and Bexmor forms.
#include <string>

#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/guides/Guias.h"

namespace printing {

namespace guia {

// Has external linkage, unlike the Velmora helper of the same name, because the footer forms call
// it too as guia::janela.
TF_Rel_Nota_Avulsa_Certificado_Inspecao& janela(JanelaGuia* endereco)
{
    if (!endereco || !*endereco) throw rtl::Exception("Janela do certificado não criada.");
    return **endereco;
}

// Prints the product rows and breaks full sheets, but leaves the last sheet open: the caller must
// still print the observations and the closing block, through observacoes or by itself.
void ListaProdutos::imprime()
{
    data::Query& q = *w.Q_Relatorio;
    q.first();
    std::string consignatario = q.fieldByName("CONSIGNATARIO").asString();
    std::string destino = q.fieldByName("DESTINO").asString();
    L = c.S;
    peso = quantidade = 0;
    while (!q.eof()) {
        // L starts at c.S and the sheet is full once c.N lines are used. Testing before the row
        // means that with ten lines the tenth row causes no break and the eleventh does.
        if (L - c.S == c.N) quebra(c.continua);
        imp(L, c.descricao, q.fieldByName("DESCRICAO").asString());
        imp(L, c.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", q.fieldByName("PESO").asFloat()), 15));
        imp(L, c.quantidade,
            Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", q.fieldByName("QUANTIDADE").asFloat()), 10));
        imp(L, c.natureza, q.fieldByName("NATUREZA_VOLUME").asString());
        quantidade += q.fieldByName("QUANTIDADE").asFloat();
        peso += q.fieldByName("PESO").asFloat();
        q.next();
        // Kept before L moves on, so that quebra can put its mark beside the last product row.
        ultima = L;
        ++L;
        // The closing block is a callback that sees the window and not this object, so first
        // consignee, first destination and running totals are handed over after every row. A break
        // may come at the very next one.
        w.Consignatario_Ini = consignatario;
        w.Destino_Ini = destino;
        w.Total_Quantidade = quantidade;
        w.Total_Peso = peso;
        w.VerificaDiversos();
    }
}

void ListaProdutos::quebra(int colunaContinua, bool continua)
{
    // Block and mark both belong to the sheet being left, so they have to be printed before
    // Novapagina.
    bloco();
    L = c.S;
    if (continua) imp(ultima, colunaContinua, "CONTINUA...");
    w.RDprint1.Novapagina();
    // Only the list's own sums restart. The window's totals change with the next product row, so a
    // sheet that holds no products shows the previous figures again.
    peso = quantidade = 0;
}

void ListaProdutos::imp(int linha, int coluna, const std::string& texto)
{
    w.RDprint1.ImpF(linha, coluna, texto, {print::comp17});
}

void ListaProdutos::observacoes(int largura, int antesDaPrimeira, int antesDasOutras)
{
    // On a full sheet with an empty memo this is skipped, so no extra sheet is opened just for the
    // separator.
    if (w.Memo1->lineCount() >= 1 || L - c.S < c.N) {
        if (L - c.S == c.N) quebra(c.continuaObservacao);
        // At the top of a fresh sheet there are no products above to separate, so the line of
        // asterisks is left out.
        if (L != c.S) {
            w.RDprint1.ImpF(L, c.colunaSeparador, std::string(std::size_t(c.asteriscos), '*'), {print::normal});
            ++L;
        }
    }
    std::string texto = w.Memo1->text();
    int tamanho = rtl::length(rtl::trim(texto));
    // At most three pieces are printed. With a width of 119 they start at characters 1, 120 and
    // 239, so a text of 130 characters takes two lines and anything past character 357 is dropped.
    for (int i = 0; i < 3; ++i) {
        int inicio = i * largura + 1;
        if (tamanho < inicio) break;
        if (L - c.S == c.N) quebra(i == 0 ? antesDaPrimeira : antesDasOutras);
        imp(L, c.colunaObservacao, w.RemoveChar(rtl::trim(rtl::copy(texto, inicio, largura))));
        ++L;
    }
    // Closes the last sheet, with or without observations; imprime does not do it.
    bloco();
}

} // namespace guia

namespace {

using guia::Constantes;
using guia::ListaProdutos;

void murvane(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w)
{
    // The values are matched by position, so their order has to follow the declaration of
    // Constantes.
    Constantes c{14, 10, 5, 70, 86, 110, 122, 60, 74, 5, 12};
    ListaProdutos l{w, c, [&w] { w.ImprimeTotaisGuiaTransitoMurvane(); }};
    l.imprime();
    l.observacoes(119, 97, 87);
}

void ximber(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w)
{
    // Only the exact setting "METODO_C" selects the first set of positions; any other value takes
    // the second.
    bool metodoC = data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento")) == "METODO_C";
    Constantes c = metodoC ? Constantes{11, 12, 10, 71, 92, 108, 120, 120, 70, 10, 10}
                           : Constantes{12, 12, 15, 76, 97, 113, 125, 125, 70, 15, 15};
    ListaProdutos l{w, c, [&w] { w.ImprimeTotaisGuiaTransitoXimber(); }};
    l.imprime();
    l.observacoes(126, c.continua, c.continua);
}

// The XimberVastrel form's own boxes.
void totaisXimberVastrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w)
{
    // Runs as the block callback of ListaProdutos and reads the totals and the first consignee
    // from the window, so at least one product row must have been handed over before it.
    data::Query& q = *w.Q_Relatorio;
    auto imp = [&w](int l, int c, const std::string& t, print::Fonte f = print::comp17) { w.RDprint1.ImpF(l, c, t, {f}); };
    bool dados = w.ImprimeDadosCertificado();
    rtl::DateTime lacre = w.AdrockDateTimeEdit3->dateOr();
    rtl::DateTime hoje = rtl::now();
    Rotinas::DataHora d;
    Rotinas::DecodificaDataHora(hoje, d);

    imp(24, 20, q.fieldByName("NOTAS").asString());
    imp(24, 50, w.edSerie->text());
    imp(24, 68, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", w.Total_Peso), 15));
    imp(24, 91, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", w.Total_Quantidade), 10));
    imp(24, 107, w.edGrau1->text() + " " + w.edGrau2->text());
    imp(26, 21, q.fieldByName("PONTO_EMBARQUE").asString());
    imp(26, 84, q.fieldByName("REMETENTE").asString());
    imp(28, 84, rtl::copy(q.fieldByName("EMBARCADOR").asString(), 1, 35));
    imp(28, 22, q.fieldByName("ESTABELECIMENTO_ORIGEM").asString() + "- S.I.F " + w.EdtSif->text());
    if (dados) imp(28, 32, w.NotaAvulsa.CIDADE);
    imp(27, 20, "XIMBER");
    // When ImprimeDiversos is set, "DIVERSOS" replaces the consignee here and the destination two
    // lines further down the form.
    imp(27, 85, w.ImprimeDiversos ? std::string("DIVERSOS") : w.Consignatario_Ini);
    if (dados) imp(28, 22, rtl::copy(w.NotaAvulsa.NOME_EMPRESA, 1, 35));
    imp(29, 21, dados ? "Rodoviário - " + w.edPlaca->text() : w.edMeioTransporte->text());
    imp(29, 82, w.ImprimeDiversos ? std::string("DIVERSOS") : q.fieldByName("DESTINO").asString());
    imp(30, 31, rtl::formatDateTime(rtl::formatSettings().longTimeFormat, lacre));
    imp(30, 82, w.edNumeroLacre->text());
    imp(31, 55, rtl::formatFloat("00", w.edVias->valueOr(0)));
    // The city is padded to 24 places, so the comma after a name that fits falls in column 44.
    imp(34, 20, Rotinas::PadLeftSpaces(q.fieldByName("CIDADE").asString(), 24) + ",", print::normal);
    imp(34, 70, rtl::formatDateTime("dd", hoje), print::normal);
    imp(34, 90, Rotinas::MesExtenso(d.mes), print::normal);
    imp(34, 115, rtl::formatDateTime("yy", hoje), print::normal);
}

void ximberVastrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w)
{
    Constantes c{11, 12, 2, 68, 92, 108, 120, 120, 70, 3, 10};
    ListaProdutos l{w, c, [&w] { totaisXimberVastrel(w); }};
    l.imprime();
    l.observacoes(126, c.continua, c.continua);
}

void bexmor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w)
{
    Constantes c{15, 22, 7, 93, 113, 130, 120, 120, 0, 0, 7};
    ListaProdutos l{w, c, [&w] { w.ImprimeTotaisGuiaTransitoBexmor(); }};
    // The observations are laid out here and not by observacoes, because this form runs them on as
    // one text with no limit of three pieces and fills the rest of the body with asterisks.
    l.imprime();
    if (w.Memo1->lineCount() >= 1 && l.L - c.S == c.N) l.quebra(c.continua);
    std::string texto = rtl::trim(U_KALDO::TextoEmLinhaUnica(rtl::trim(w.Memo1->text())));
    // The label counts towards the 150 characters: a memo of 146 becomes 151, so one character
    // moves to a second line, followed by 149 asterisks.
    if (!texto.empty()) texto = "OBS: " + texto;
    while (!texto.empty()) {
        // Between observation lines the sheet changes without the "CONTINUA..." mark, so the
        // column passed is not used.
        if (l.L - c.S == c.N) l.quebra(0, false);
        l.imp(l.L, 7, rtl::padRight(rtl::copy(texto, 1, 150), 150, U'*'));
        texto = rtl::copy(texto, 151, rtl::length(texto));
        ++l.L;
    }
    // Has to run before the final block, while L still marks the first unused body line. On a full
    // sheet it prints nothing.
    for (; l.L - c.S < c.N; ++l.L) l.imp(l.L, 7, std::string(150, '*'));
    l.bloco();
}

} // namespace

void Impressao_Guia_Transito_Avulso_Murvane(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    murvane(guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao));
}

void impressaoGuiaTransitoAvulsoXimber(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    ximber(guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao));
}

void impressaoGuiaTransitoAvulsoXimberVastrel(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    ximberVastrel(guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao));
}

void ImpressaoGuiaTransitoAvulsoBexmor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    bexmor(guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao));
}

} // namespace printing
