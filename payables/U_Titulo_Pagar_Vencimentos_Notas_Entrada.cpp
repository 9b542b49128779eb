/*
 * Lists the payable titles of one purchase invoice in a read-only grid. The constructor builds the
 * query, its columns and their formats, and each showing runs the query again for the invoice in
 * pb_Sequencial_Nota_Entrada, which must therefore be set before the form is shown.
 */
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "platform/data/Field.h"

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(ui::Component* owner)
    : TF_Single_Form5(owner) {
    setName("F_Titulo_Pagar_Vencimentos_Notas_Entrada");
    setCaption("Vencimentos da Nota de Entrada");
    Q_VencimentosNotaEntrada = create<data::Query>("Q_VencimentosNotaEntrada", "Data_Base");
    // the titles that carry the invoice and have no due-date row of their own, and the titles
    // its due-date rows name
    const char* colunas =
        "DECODE(T.ORIGEM, 'M', 'Notas de Entradas', 'T', 'Contatos', 'A', 'Adiantamentos', 'D', 'Outras Despesas',"
        " 'P', 'Previsões', 'C', 'Acadêmico', 'O', 'Conversão', 'L', 'Folha de Pagamento') ORIGEM,"
        " T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,"
        " T.VALOR, KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_ABERTO,"
        " KALDO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO";
    // Both halves share one column list, as UNION needs matching columns. UNION also drops
    // repeated rows, so a title named by two due-date rows appears once. The NOT EXISTS test
    // ignores which invoice the due-date row belongs to: a title named by another invoice's row is
    // left out of the first half. ORDER BY counts positions, 6 the issue date and 7 the due date,
    // so a column inserted before them changes the order.
    Q_VencimentosNotaEntrada->sql = {
        std::string("/*PRG #7927*/ SELECT ") + colunas,
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA",
        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
        "UNION",
        std::string("SELECT ") + colunas,
        "  FROM KALDO_MAT.VENCIMENTOS_NOTA V",
        "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        " ORDER BY 6, 7"};
    DS_VencimentosNotaEntrada = create<data::DataSource>("DS_VencimentosNotaEntrada", Q_VencimentosNotaEntrada);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_VencimentosNotaEntrada);
    DBGrid1->setReadOnly(true);
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ORIGEM", "Origem"},
             {"SEQUENCIAL_TITULO_PAGAR", "Chave"},
             {"CODIGO_ESPECIE", "Espécie"},
             {"NUMERO_TITULO", "Número Título"},
             {"DATA_EMISSAO", "Emissão"},
             {"DATA_VENCIMENTO", "Vencimento"},
             {"VALOR", "Valor"},
             {"VALOR_ABERTO", "Aberto"},
             {"VALOR_LIQUIDADO", "Liquidado"}})
        DBGrid1->addColumn(c, t);
    // The formats are applied at each open; a missing column is skipped. 1234.5 shows with a
    // thousands separator and two decimals.
    Q_VencimentosNotaEntrada->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            if (data::Field* f = d.findField(c)) f->setDisplayFormat(",0.00");
    };
    onShow = [this] { FormShow(); };
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow() {
    // Closing first makes the reopened query read with the new invoice key; one parameter name
    // serves both halves.
    Q_VencimentosNotaEntrada->close();
    Q_VencimentosNotaEntrada->paramByName("SEQUENCIAL_NOTA_ENTRADA").setInteger(pb_Sequencial_Nota_Entrada);
    Q_VencimentosNotaEntrada->open();
}
