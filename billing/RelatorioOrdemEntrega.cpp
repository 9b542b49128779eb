/*
 * Prints a delivery order for each load list that the chosen invoices belong to, with one line per
 * invoice item and a signature block at the end. The constructor prepares a single query, whose
 * rows repeat the company, client, carrier and driver data beside each item, and lays out a report
 * that groups those rows by load list. `Mostra` opens the query, shows the report in the preview
 * and closes the query again; it changes nothing in the database. The invoice keys come from
 * KALDO.CLAUSULA_IN under key 0 and must be there before `Mostra` is called.
 */
#include "billing/RelatorioOrdemEntrega.h"

#include <tuple>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Sessao.h"

using report::BandKind;

namespace {

// A label and the field beside it.
void campo(report::Band& b, const std::string& nome, double x, double y, const std::string& rotulo, double largura,
           const std::string& fieldName, double larguraValor, const std::string& formato = {}) {
    // The value begins where the label's width ends, so `largura` moves both. "CNPJ:" at 33 with
    // width 12 puts its value at 45, and 40 more ends at 85, just short of the next label at 88.
    b.label("lbl" + nome, x, y, largura, 4, rotulo).font.bold = true;
    b.dataText(nome, x + largura, y, larguraValor, 4, fieldName, formato);
}

} // namespace

RelatorioOrdemEntrega::RelatorioOrdemEntrega() {
    // The query's ORDER BY must keep SEQUENCIAL_ROMANEIO first: the group breaks whenever that
    // value changes, so rows of one load list that were not consecutive would print as several
    // orders.
    Q_Ordem_Carregamento.name = "Q_Ordem_Carregamento";
    // The delivery address is the rural property's, falling back field by field to the client's
    // own. The driver's name falls back to the one written on the load list, but the CPF is
    // reached only through the employee record, so it stays blank for a driver without one.
    // DATA_EXTENSO spells the month through DECODE, which keeps it in Portuguese whatever the
    // session language: the city, then "07 de Março de 2024".
    Q_Ordem_Carregamento.sql = {
        "/*PRG#4492*/ SELECT E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CGC CNPJ_EMPRESA, E.INSCRICAO INSCRICAO_EMPRESA,",
        "       E.FONE FONE_EMPRESA, E.FAX FAX_EMPRESA, E.ENDERECO || ' ' || E.NUMERO ENDERECO_EMPRESA, E.CEP CEP_EMPRESA,",
        "       E.CIDADE CIDADE_EMPRESA, E.UF UF_EMPRESA, R.SEQUENCIAL_ROMANEIO, R.DATA_SAIDA DATA_SAIDA_ROMANEIO,",
        "       R.PLACA_VEICULO, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.FONE FONE_CLIENTE, C.CGC CNPJ_CLIENTE,",
        "       C.INSCRICAO_ESTADUAL INSCRICAO_CLIENTE,",
        "       NVL(PR.ENDERECO, C.ENDERECO || ' ' || C.NUMERO) ENDERECO_PROPRIEDADE, NVL(PR.CEP, C.CEP) CEP_PROPRIEDADE,",
        "       NVL(PR.CIDADE, C.CIDADE) CIDADE_PROPRIEDADE, NVL(PR.UF, C.UF) UF_PROPRIEDADE, PR.COMPLEMENTO ITINERARIO,",
        "       T.SEQUENCIAL_TRANSPORTADORA, T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,",
        "       T.ENDERECO || ' ' || T.NUMERO ENDERECO_TRANSPORTADORA, T.CIDADE CIDADE_TRANSPORTADORA,",
        "       T.UF UF_TRANSPORTADORA, F.CODIGO_FUNCIONARIO CODIGO_MOTORISTA,",
        "       NVL(F.NOME, R.NOME_MOTORISTA) NOME_MOTORISTA, EN.CPF_CNPJ CPF_MOTORISTA, N.NOTA_SAIDA,",
        "       P.DESCRICAO DESCRICAO_PRODUTO, U.DESCRICAO DESCRICAO_UNIDADE, I.QUANTIDADE,",
        "       DECODE(P.METODO_CONVERSAO_UNIDADE, 'E', I.QUANTIDADE / NVL(P.QUANTIDADE_CAIXA, 1),",
        "              I.QUANTIDADE * NVL(P.QUANTIDADE_CAIXA, 1)) QUANTIDADE_CONVERTIDA, P.EMBALAGEM,",
        "       RTRIM(E.CIDADE) || ', ' || TO_CHAR(R.DATA_SAIDA, 'DD') || ' de ' ||",
        "       DECODE(TO_CHAR(R.DATA_SAIDA, 'MM'), '01', 'Janeiro', '02', 'Fevereiro', '03', 'Março', '04', 'Abril',",
        "              '05', 'Maio', '06', 'Junho', '07', 'Julho', '08', 'Agosto', '09', 'Setembro', '10', 'Outubro',",
        "              '11', 'Novembro', '12', 'Dezembro') || ' de ' || TO_CHAR(R.DATA_SAIDA, 'YYYY') DATA_EXTENSO,",
        "       SUBSTR(KALDO_VEN.PKG_ITEM_PEDIDO_LOTE.VOLUMES(IP.SEQUENCIAL_ITEM_PEDIDO, P.CODIGO_MATERIAL), 1, 50) VOLUMES",
        "  FROM KALDO_MAT.NOTA_SAIDA N",
        "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_AGR.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE",
        "  LEFT JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        "        AND IP.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        " ORDER BY R.SEQUENCIAL_ROMANEIO, N.NOTA_SAIDA, P.DESCRICAO"};

    auto& r = RP_Ordem_Carregamento;
    r.title = "Ordem de Entrega";
    r.page = report::PageSetup::a4();
    // Margins of a quarter inch, in millimetres, leave 210 - 12.7 = 197.3 of the A4 width. The
    // title box and the declaration reach 196, so there is hardly any room to move items to the
    // right.
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = 6.35;
    r.page.marginBottom = 19.05;
    r.pipeline = &pipeline_;

    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 34);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImage1";
    logo.width = 30;
    logo.height = 20;
    // Keeps the address of the band's item, not of the local `logo`, because the image is filled
    // in only when the report starts.
    logo_ = &cab.add(logo);
    cab.dataText("RAZAO_SOCIAL_EMPRESA", 33, 0, 110, 5, "RAZAO_SOCIAL_EMPRESA").font.bold = true;
    campo(cab, "CNPJ_EMPRESA", 33, 6, "CNPJ:", 12, "CNPJ_EMPRESA", 40);
    campo(cab, "INSCRICAO_EMPRESA", 88, 6, "Insc.Est.:", 18, "INSCRICAO_EMPRESA", 35);
    campo(cab, "FONE_EMPRESA", 33, 11, "Fone:", 12, "FONE_EMPRESA", 40);
    campo(cab, "FAX_EMPRESA", 88, 11, "Fax:", 18, "FAX_EMPRESA", 35);
    campo(cab, "ENDERECO_EMPRESA", 33, 16, "End.:", 12, "ENDERECO_EMPRESA", 95);
    campo(cab, "CEP_EMPRESA", 33, 21, "Cep:", 12, "CEP_EMPRESA", 25);
    campo(cab, "CIDADE_EMPRESA", 72, 21, "Cidade:", 14, "CIDADE_EMPRESA", 40);
    campo(cab, "UF_EMPRESA", 128, 21, "UF:", 8, "UF_EMPRESA", 10);
    // Frame around the title, number and date: it spans 150 to 196, and the items placed in it
    // start at 152.
    report::Item caixa;
    caixa.kind = report::ItemKind::Shape;
    caixa.name = "ppShape1";
    caixa.left = 150;
    caixa.width = 46;
    caixa.height = 26;
    cab.add(caixa);
    auto& titulo = cab.label("ppLabelTitulo", 152, 1, 42, 6, "Ordem de Entrega");
    titulo.font.bold = true;
    titulo.font.size = 12;
    campo(cab, "SEQUENCIAL_ROMANEIO", 152, 10, "Nº", 8, "SEQUENCIAL_ROMANEIO", 30, "#,0;-#,0");
    campo(cab, "DATA_SAIDA_ROMANEIO", 152, 17, "Data", 10, "DATA_SAIDA_ROMANEIO", 28);

    // The two heights must cover what is placed below: the column headings end at 46 + 5 = 51 of
    // the header's 52, and the last signature text at 57 + 5 = 62 of the footer's 70.
    auto& g = r.addGroup("SEQUENCIAL_ROMANEIO", 52, 70);
    g.newPage = true;
    auto& gh = *g.header;
    campo(gh, "RAZAO_SOCIAL_CLIENTE", 0, 2, "Cliente:", 16, "RAZAO_SOCIAL_CLIENTE", 110);
    campo(gh, "FONE_CLIENTE", 140, 2, "Fone:", 12, "FONE_CLIENTE", 40);
    campo(gh, "ENDERECO_PROPRIEDADE", 0, 7, "Endereço:", 18, "ENDERECO_PROPRIEDADE", 100);
    campo(gh, "CEP_PROPRIEDADE", 0, 12, "Cep:", 10, "CEP_PROPRIEDADE", 25);
    campo(gh, "CIDADE_PROPRIEDADE", 40, 12, "Cidade:", 14, "CIDADE_PROPRIEDADE", 60);
    campo(gh, "UF_PROPRIEDADE", 120, 12, "UF:", 8, "UF_PROPRIEDADE", 10);
    campo(gh, "CNPJ_CLIENTE", 0, 17, "CNPJ:", 12, "CNPJ_CLIENTE", 40);
    campo(gh, "INSCRICAO_CLIENTE", 60, 17, "Insc.Est.:", 18, "INSCRICAO_CLIENTE", 40);
    campo(gh, "RAZAO_SOCIAL_TRANSPORTADORA", 0, 22, "Transportador:", 26, "RAZAO_SOCIAL_TRANSPORTADORA", 100);
    campo(gh, "ENDERECO_TRANSPORTADORA", 0, 27, "Endereço:", 18, "ENDERECO_TRANSPORTADORA", 90);
    campo(gh, "CIDADE_TRANSPORTADORA", 110, 27, "Cidade:", 14, "CIDADE_TRANSPORTADORA", 45);
    campo(gh, "UF_TRANSPORTADORA", 172, 27, "UF:", 8, "UF_TRANSPORTADORA", 10);
    campo(gh, "NOME_MOTORISTA", 0, 32, "Motorista:", 18, "NOME_MOTORISTA", 70);
    campo(gh, "CPF_MOTORISTA", 95, 32, "CPF:", 10, "CPF_MOTORISTA", 35);
    campo(gh, "PLACA_VEICULO", 145, 32, "Placa:", 12, "PLACA_VEICULO", 25);
    campo(gh, "ITINERARIO", 0, 37, "Itinerário:", 20, "ITINERARIO", 150);
    struct Coluna {
        const char* titulo;
        double x, largura;
    };
    // These positions and widths are repeated by hand in the detail band, so a column has to be
    // moved in both places.
    for (auto [t, x, w] : {Coluna{"Nota", 0, 20}, Coluna{"Produto", 22, 90}, Coluna{"Quantidade", 115, 22},
                           Coluna{"Unidade", 140, 22}, Coluna{"Volumes", 165, 30}})
        gh.label(std::string("lblColuna") + t, x, 46, w, 5, t).font.bold = true;

    auto& d = r.addBand(BandKind::Detail, "ppDetailBand1", 5);
    d.dataText("NOTA_SAIDA", 0, 0, 20, 5, "NOTA_SAIDA");
    d.dataText("DESCRICAO_PRODUTO", 22, 0, 90, 5, "DESCRICAO_PRODUTO");
    // The mask has no decimal places, so a fractional quantity prints rounded to a whole number.
    d.dataText("QUANTIDADE", 115, 0, 22, 5, "QUANTIDADE", "#,0;-#,0").align = report::Align::Right;
    d.dataText("DESCRICAO_UNIDADE", 140, 0, 22, 5, "DESCRICAO_UNIDADE");
    d.dataText("VOLUMES", 165, 0, 30, 5, "VOLUMES");

    auto& gf = *g.footer;
    gf.label("lblDeclaracao", 0, 4, 196, 5,
             "Declaro para os devidos fins, que retirei os produtos acima discriminados em perfeito estado e condições "
             "de uso.");
    // Comes ready from the query, with the load list's departure date and not the day of printing.
    gf.dataText("DATA_EXTENSO", 0, 14, 120, 5, "DATA_EXTENSO");
    // Signature lines: the one who delivers, then the company and the client.
    for (auto [nome, x, y] : {std::tuple{"linhaEntrega", 100.0, 29.0}, {"linhaEmpresa", 0.0, 51.0},
                              {"linhaCliente", 105.0, 51.0}}) {
        // A height of 0 makes the line horizontal. The texts added after the loop use the same
        // left edge and width of 90 and start 1 below their line, 30 under 29 and 52 under 51, so
        // that centring puts them in the middle of it.
        report::Item linha;
        linha.kind = report::ItemKind::Line;
        linha.name = nome;
        linha.left = x, linha.top = y, linha.width = 90, linha.height = 0;
        gf.add(linha);
    }
    gf.label("lblAssinatura", 100, 30, 90, 5, "Responsável pela Entrega").align = report::Align::Center;
    gf.dataText("RAZAO_SOCIAL_EMPRESA", 0, 52, 90, 5, "RAZAO_SOCIAL_EMPRESA").align = report::Align::Center;
    gf.dataText("CNPJ_EMPRESA", 0, 57, 90, 5, "CNPJ_EMPRESA").align = report::Align::Center;
    gf.dataText("RAZAO_SOCIAL_CLIENTE", 105, 52, 90, 5, "RAZAO_SOCIAL_CLIENTE").align = report::Align::Center;
    gf.dataText("CNPJ_CLIENTE", 105, 57, 90, 5, "CNPJ_CLIENTE").align = report::Align::Center;

    // The logo is loaded once, before the first print; a missing logo leaves it empty.
    r.beforeStart = [this](report::Report&) {
        // A hidden logo returns before the flag is set, so it can still be loaded on a later start
        // if it is made visible.
        if (!logo_->visible || logoCarregado_) return;
        // Marked before trying: an exception from the load is swallowed below, and the next start
        // does not repeat the attempt.
        logoCarregado_ = true;
        try {
            if (auto l = U_KALDO::LogotipoEmpresa()) logo_->image = *l;
        } catch (...) {
        }
    };
}

void RelatorioOrdemEntrega::Mostra() {
    // Closing first makes open read the keys as they stand now. The report's own beforeStart only
    // deals with the logo, so the query has to be open before Execute.
    Q_Ordem_Carregamento.close();
    Q_Ordem_Carregamento.open();
    // Declared ahead of the preview guard on purpose of order: locals are destroyed in reverse, so
    // the preview is released first and the rows its report reads are closed after it. Both also
    // happen when Execute throws.
    struct Fecha {
        data::Query& q;
        ~Fecha() { q.close(); }
    } fecha{Q_Ordem_Carregamento};
    auto* preview = new TF_Preview(nullptr);
    struct Libera {
        TF_Preview* p;
        ~Libera() { p->release(); }
    } libera{preview};
    preview->Execute(RP_Ordem_Carregamento);
}
