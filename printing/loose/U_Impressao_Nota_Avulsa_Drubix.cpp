// Drubix loose invoices: the Quenlor design on a 66 x 166 form, every text plain, the
// rural property's description and district as the client's address.
#include <algorithm>
#include <iterator>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Quenlor.h"

namespace printing {

namespace {

// Adapts the shared Quenlor engine to this form: it rewrites two client columns of the Quenlor
// header query, fills a layout with this form's size, rows and columns, and hands both to
// quenlor::imprime, which runs the job. The layout also carries a callback that the engine gets
// for drawing the top of the form, so nothing is printed from here directly.
std::string sqlCabecalhoDrubix()
{
    std::string sql = quenlor::sqlCabecalhoQuenlor();
    // NVL falls back to the entity's street and number both when the invoice has no rural property
    // and when the property has no description.
    sql = U_KALDO::SubstituiTexto(sql,
                                  "CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL\n"
                                  "            THEN ENTIDADE.ENDERECO || ' ' || ENTIDADE.NUMERO\n"
                                  "            ELSE PROPRIEDADE_RURAL.ENDERECO || ' ' || PROPRIEDADE_RURAL.NUMERO END "
                                  "ENDERECO_CLIENTE",
                                  "NVL(PROPRIEDADE_RURAL.DESCRICAO, ENTIDADE.ENDERECO ||' '|| ENTIDADE.NUMERO ) "
                                  "ENDERECO_CLIENTE");
    // The search text has to match the Quenlor query exactly, line breaks included, so a change of
    // wording there must be repeated here.
    return U_KALDO::SubstituiTexto(sql,
                                   "CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.BAIRRO END "
                                   "BAIRRO_CLIENTE",
                                   "NVL(PROPRIEDADE_RURAL.BAIRRO, ENTIDADE.BAIRRO) BAIRRO_CLIENTE");
}

} // namespace

void Impressao_Nota_Avulsa_Drubix(ui::Component* owner, print::MatrixPrinter* printer)
{
    quenlor::Leiaute l;
    l.colunas = 166;
    l.linhaItens = 20;
    l.comFontes = false;
    l.pulaMilhao = false;
    l.numeroCurto = false;
    l.linhaNumeroRodape = 63;
    l.linhaObservacao = 33;
    l.linhaAdicionais = 54;
    // Nine columns are copied without a bounds check, so colunasItem must hold at least nine
    // elements.
    int itens[9] = {1, 7, 50, 54, 56, 64, 72, 83, 94};
    std::copy(std::begin(itens), std::end(itens), l.colunasItem);
    l.mascaraPeso = "#####.0";
    l.linhaTotais = 42;
    l.colunasTransportadora[0] = 4;
    l.colunasTransportadora[1] = 55;
    // Index 1 is not assigned and keeps the layout's default.
    l.colunasEndereco[0] = 4;
    l.colunasEndereco[2] = 70;
    l.corteCidade = 0;
    l.sqlCabecalho = sqlCabecalhoDrubix();
    // The lambda captures nothing, so it stays valid wherever the layout is copied.
    l.cabecalho = [](quenlor::Formulario& f) {
        f.imp(4, 60, "XX");
        f.numeroNota(4, 86);
        f.caixaCliente({{9, 2}, {9, 30},
                        {12, 2}, {12, 62}, {12, 86},
                        {14, 2}, {14, 52}, {14, 73}, {14, 86},
                        {16, 2}, {16, 37}, {16, 56}, {16, 62}});
    };
    quenlor::imprime(owner, printer, l);
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_drubix, Impressao_Nota_Avulsa_Drubix)

} // namespace printing
