// QuenlorNorte loose invoices: the Quenlor design on a 66 x 166 form, eleven item lines
// a form, every text plain.
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Quenlor.h"

namespace printing {

void Impressao_Nota_Avulsa_QuenlorNorte(ui::Component* owner, print::MatrixPrinter* printer)
{
    quenlor::Leiaute l;
    l.colunas = 166;
    l.capacidade = 11;
    l.linhaItens = 22;
    l.comFontes = false;
    l.pulaMilhao = false;
    l.numeroCurto = false;
    l.colunaAdicionais = 2;
    l.linhaTotais = 40;
    l.colunasTotais[0] = 14;
    l.colunasTotais[1] = 30;
    l.colunasTotais[2] = 55;
    l.colunasTransportadora[0] = 4;
    l.colunasTransportadora[1] = 57;
    l.colunasEndereco[0] = 4;
    l.colunasEndereco[2] = 70;
    l.corteCidade = 0;
    l.sqlCabecalho = quenlor::sqlCabecalhoQuenlor();
    l.cabecalho = [](quenlor::Formulario& f) {
        const auto& q = f.q;
        f.imp(2, 61, "XX");
        f.numeroNota(2, 88);
        f.imp(7, 2, frame::texto(q, "DESCRICAO_NATUREZA_OPERACAO", 28));
        f.imp(7, 31, frame::texto(q, "CODIGO_NATUREZA_OPERACAO"));
        f.imp(10, 2, frame::texto(q, "NOME_CLIENTE"));
        f.imp(10, 62, f.documento());
        f.imp(10, 86, frame::data(q, "DATA_EMISSAO"));
        f.imp(12, 2, frame::texto(q, "ENDERECO_CLIENTE"));
        f.imp(12, 53, frame::texto(q, "BAIRRO_CLIENTE"));
        f.imp(12, 73, frame::texto(q, "CEP_CLIENTE"));
        f.imp(12, 86, frame::data(q, "DATA_SAIDA"));
        f.imp(14, 2, frame::texto(q, "CIDADE_CLIENTE"));
        f.imp(14, 37, frame::texto(q, "FONE_CLIENTE"));
        f.imp(14, 57, frame::texto(q, "UF_CLIENTE"));
        f.imp(14, 62, f.inscricao());
        f.imp(14, 86, f.hora());
    };
    quenlor::imprime(owner, printer, l);
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_quenlornorte, Impressao_Nota_Avulsa_QuenlorNorte)

} // namespace printing
