/*
 * Shows the tax rules applied to an item in a modal window, with three boxes side by side fed by
 * one query each. The constructor prepares the queries and builds every box around an in-memory
 * table of caption and value. ChamaTela stores the three rule ids and opens the window; the show
 * event then runs each query by its id and turns the record found into rows of text. The code only
 * reads from the database. A new row in a box needs a column in that tax's query and an entry in
 * the list given in FormShow.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"

#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

TF_Nota_Entrada_Detalhe_Item_RegrasImposto* F_Nota_Entrada_Detalhe_Item_RegrasImposto = nullptr;

namespace {

// Shared by the three queries, so each must alias its rule table as R. The category is an inner
// join: a rule whose category is not found gives no record and so an empty box. The classification
// is an outer join, so a rule for no particular NCM still shows, with that value blank.
const char* const kCategoria =
    "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = R.SEQUENCIAL_CATEGORIA_ENTRADA"
    "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = R.ID_CLASSIFICACAO_FISCAL";
// The establishment class means one thing for ICMS and another for PIS/COFINS.
const char* const kEnquadramentoICMS =
    " CASE R.ENQUADRAMENTO_ESTABELECIMENTO WHEN 0 THEN 'Nulo' WHEN 1 THEN 'Consumidor' WHEN 2 THEN 'Simples Nacional' "
    "END DESCRICAO_ENQUADRAMENTO,";
// Class 0 matches no WHEN here and gives a null description, shown as a blank value, while the
// ICMS text above names it 'Nulo'. The closing comma belongs to the fragment because another
// column follows it.
const char* const kEnquadramentoPISCOFINS =
    " CASE R.ENQUADRAMENTO_ESTABELECIMENTO WHEN 1 THEN 'Pessoa Jurídica' WHEN 2 THEN 'Pessoa Física' "
    "WHEN 3 THEN 'Consumidor Final' END DESCRICAO_ENQUADRAMENTO,";

} // namespace

TF_Nota_Entrada_Detalhe_Item_RegrasImposto::TF_Nota_Entrada_Detalhe_Item_RegrasImposto(ui::Component* owner)
    : TF_Single_Form(owner) {
    setName("F_Nota_Entrada_Detalhe_Item_RegrasImposto");
    setCaption("Regras de Impostos de Entrada");
    setWidth(1008);
    setHeight(561);
    B_Sair->setHint("Fechar a janela");
    Q_ICMS = create<data::Query>("Q_ICMS");
    // Every DIFAL_FORMA_CALCULO other than 'D', null included, reads 'Base Única (Por Fora)'.
    Q_ICMS->sql = {std::string("/*PRG# 1754*/ SELECT R.*, C.DESCRICAO DESCRICAO_CATEGORIA_ENTRADA, CF.CODIGO_NCM,") +
                       " CASE R.NATUREZA_ESTABELECIMENTO WHEN 0 THEN 'Nulo' WHEN 1 THEN 'Distribuidor' WHEN 2 THEN "
                       "'Fabricante' WHEN 3 THEN 'Operador Logístico' WHEN 4 THEN 'Importador' END DESCRICAO_NATUREZA," +
                       kEnquadramentoICMS +
                       " CASE WHEN R.DIFAL_FORMA_CALCULO = 'D' THEN 'Base Dupla (Por Dentro)' ELSE 'Base Única (Por "
                       "Fora)' END DESCRICAO_DIFAL_FORMA_CALCULO, 0 SELECIONADO",
                   std::string("  FROM KALDO_FIS.PARAMETRO_IMP_ENT_ICMS R") + kCategoria,
                   " WHERE R.ID_PARAMETRO_IMP_ENT_ICMS = :id_parametro_imp_ent_icms"};
    // Grouping by ID_ENTIDADE leaves at most one row per entity, so an entity with several
    // supplier records does not repeat the rule.
    const std::string fornecedor =
        "  LEFT JOIN (SELECT ID_ENTIDADE, MIN(RAZAO_SOCIAL) RAZAO_SOCIAL, MIN(CGC) CGC FROM KALDO_MAT.FORNECEDOR "
        "GROUP BY ID_ENTIDADE) F ON F.ID_ENTIDADE = R.ID_ENTIDADE";
    Q_IPI = create<data::Query>("Q_IPI");
    Q_IPI->sql = {"/*PRG# 1754*/ SELECT R.*, C.DESCRICAO DESCRICAO_CATEGORIA_ENTRADA, CF.CODIGO_NCM, F.RAZAO_SOCIAL, "
                  "F.CGC, 0 SELECIONADO",
                  std::string("  FROM KALDO_FIS.PARAMETRO_IMP_ENT_IPI R") + kCategoria, fornecedor,
                  " WHERE R.ID_PARAMETRO_IMP_ENT_IPI = :id_parametro_imp_ent_ipi"};
    Q_PISCOFINS = create<data::Query>("Q_PISCOFINS");
    Q_PISCOFINS->sql = {std::string("/*PRG# 1754*/ SELECT R.*, C.DESCRICAO DESCRICAO_CATEGORIA_ENTRADA, CF.CODIGO_NCM, "
                                    "F.RAZAO_SOCIAL, F.CGC,") +
                            kEnquadramentoPISCOFINS + " 0 SELECIONADO",
                        std::string("  FROM KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS R") + kCategoria, fornecedor,
                        " WHERE R.ID_PARAMETRO_IMP_ENT_PISCOFINS = :id_parametro_imp_ent_piscofins"};
    ICMS = criaQuadro("grpICMS", " ICMS ");
    IPI = criaQuadro("grpIPI", " IPI ");
    PISCOFINS = criaQuadro("grpPISCOFINS", " PIS/COFINS ");
    onShow = [this] { FormShow(); };
    // At the initial width of 1008 each box gets (1008 - 100) / 3, about 302.
    onResize = [this] {
        for (Quadro* q : {&ICMS, &IPI, &PISCOFINS}) q->grupo->setWidth((width() - 100) / 3);
    };
    created();
}

TF_Nota_Entrada_Detalhe_Item_RegrasImposto::~TF_Nota_Entrada_Detalhe_Item_RegrasImposto() {
    // A newer window may have taken the shared pointer, so only the window it still points to
    // clears it.
    if (F_Nota_Entrada_Detalhe_Item_RegrasImposto == this) F_Nota_Entrada_Detalhe_Item_RegrasImposto = nullptr;
}

TF_Nota_Entrada_Detalhe_Item_RegrasImposto::Quadro
TF_Nota_Entrada_Detalhe_Item_RegrasImposto::criaQuadro(const std::string& nome, const std::string& titulo) {
    // The component names derive from nome: "grpICMS" gives RxMgrpICMS, DSgrpICMS and grdgrpICMS,
    // so each box needs a nome of its own.
    Quadro q;
    q.grupo = create<ui::GroupBox>(nome, this, titulo);
    q.grupo->setAlign(ui::Align::Left);
    q.linhas = create<data::MemTable>("RxM" + nome);
    q.linhas->addField("Campo", data::FieldType::String, 40);
    q.linhas->addField("Valor", data::FieldType::String, 200);
    q.linhas->open();
    auto* ds = create<data::DataSource>("DS" + nome, q.linhas);
    q.grade = create<ui::Grid>("grd" + nome, q.grupo);
    q.grade->setAlign(ui::Align::Client);
    q.grade->setDataSource(ds);
    q.grade->view()->readOnly = true;
    q.grade->addColumn("Campo", "")->width = 140;
    q.grade->addColumn("Valor", "")->width = 180;
    return q;
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI,
                                                          double ID_ParametroPISCOFINS) {
    // The ids must be in place before showModal, because the show event reads them.
    vID_ParametroICMS = ID_ParametroICMS;
    vID_ParametroIPI = ID_ParametroIPI;
    vID_ParametroPISCOFINS = ID_ParametroPISCOFINS;
    showModal();
    close();
}

// One row per caption; an empty box when there is no rule.
void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::mostra(data::Query& q, const char* parametro, double id, Quadro& quadro,
                                                      const std::vector<Linha>& linhas) {
    q.close();
    q.paramByName(parametro).setValue(data::Value(id));
    q.open();
    // The rows are cleared before the empty test, so a box never keeps the rule of an earlier
    // showing.
    quadro.linhas->close();
    quadro.linhas->open();
    if (q.isEmpty()) return;
    for (const Linha& l : linhas) {
        data::Field& f = q.fieldByName(l.campo);
        std::string v;
        // A null column leaves the text empty but its row is still added, so the captions keep
        // their places.
        if (!f.isNull()) {
            // The type decides first, then the column name: ALIQUOTA anywhere in it, PERC_ only at
            // its start, or exactly CREDITO_PRESUMIDO gives two decimals. PERC_ST_MVA with 35.5 is
            // thus shown with the decimals 50, while CODIGO_NCM stays as its plain text.
            if (f.dataType() == data::FieldType::DateTime || f.dataType() == data::FieldType::Date)
                v = rtl::formatDateTime("dd/mm/yyyy hh:nn", f.asDateTime());
            else if (std::string(l.campo).find("ALIQUOTA") != std::string::npos ||
                     std::string(l.campo).find("PERC_") == 0 || std::string(l.campo) == "CREDITO_PRESUMIDO")
                v = rtl::formatFloat(",0.00;-,0.00", f.asFloat());
            else
                v = f.asString();
        }
        quadro.linhas->appendRecord({data::Value(std::string(l.titulo)), data::Value(v)});
    }
    quadro.linhas->first();
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::FormShow() {
    // Linha holds bare pointers, so captions and column names must be literals or outlive the
    // lists.
    const std::vector<Linha> comuns = {{"Código Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA"},
                                       {"Categoria", "DESCRICAO_CATEGORIA_ENTRADA"}};
    const std::vector<Linha> registro = {{"Usuário Criação", "USUARIO_CRIACAO"},
                                         {"Data Criação", "DATA_CRIACAO"},
                                         {"Usuário Alteração", "USUARIO_ALTERACAO"},
                                         {"Data Alteração", "DATA_ALTERACAO"}};
    // Joins the parts in the order given, which is the order of the rows on the screen.
    auto junta = [](std::initializer_list<std::vector<Linha>> partes) {
        std::vector<Linha> r;
        for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
        return r;
    };
    mostra(*Q_ICMS, "id_parametro_imp_ent_icms", vID_ParametroICMS, ICMS,
           junta({{{"Código Regra", "ID_PARAMETRO_IMP_ENT_ICMS"}},
                  comuns,
                  {{"UF Origem", "UF_ORIGEM"},
                   {"UF Destino", "UF_DESTINO"},
                   {"Natureza", "DESCRICAO_NATUREZA"},
                   {"Enquadramento", "DESCRICAO_ENQUADRAMENTO"},
                   {"NCM", "CODIGO_NCM"},
                   {"Data Inicial", "DATA_INICIAL"},
                   {"Data Final", "DATA_FINAL"},
                   {"CFOP", "CODIGO_NATUREZA_OPERACAO"},
                   {"CST", "CODIGO_SITUACAO_TRIBUTARIA"},
                   {"Alíquota", "ALIQUOTA"},
                   {"Redução", "ALIQUOTA_REDUCAO"},
                   {"ST Interna", "PERC_ST_INTERNO"},
                   {"ST MVA", "PERC_ST_MVA"},
                   {"ST Redução", "PERC_ST_REDUCAO"},
                   {"Alíquota Diferimento", "ALIQUOTA_DIFERIMENTO"}},
                  registro,
                  {{"Alíquota Origem", "ALIQUOTA_ORIGEM"},
                   {"Alíq. ICMS Interno", "ALIQUOTA_ICMS_INTERNO"},
                   {"Alíquota Diferencial", "ALIQUOTA_DIFERENCIAL"},
                   {"Forma Cálculo", "DESCRICAO_DIFAL_FORMA_CALCULO"}}}));
    // Only the IPI and PIS/COFINS queries join the supplier, so these rows cannot be added to the
    // ICMS box as it stands.
    const std::vector<Linha> fornecedor = {{"Fornecedor", "ID_ENTIDADE"}, {"CNPJ", "CGC"}, {"Razão Social", "RAZAO_SOCIAL"}};
    mostra(*Q_IPI, "id_parametro_imp_ent_ipi", vID_ParametroIPI, IPI,
           junta({{{"Código Regra", "ID_PARAMETRO_IMP_ENT_IPI"}},
                  comuns,
                  fornecedor,
                  {{"NCM", "CODIGO_NCM"},
                   {"Data Inicial", "DATA_INICIAL"},
                   {"Data Final", "DATA_FINAL"},
                   {"CST", "CODIGO_SITUACAO_TRIBUTARIA"},
                   {"Alíquota", "ALIQUOTA"}},
                  registro}));
    mostra(*Q_PISCOFINS, "id_parametro_imp_ent_piscofins", vID_ParametroPISCOFINS, PISCOFINS,
           junta({{{"Código Regra", "ID_PARAMETRO_IMP_ENT_PISCOFINS"}},
                  comuns,
                  fornecedor,
                  {{"Enquadramento", "DESCRICAO_ENQUADRAMENTO"},
                   {"NCM", "CODIGO_NCM"},
                   {"Data Inicial", "DATA_INICIAL"},
                   {"Data Final", "DATA_FINAL"},
                   {"Base de Crédito", "CODIGO_BASE_CREDITO"},
                   {"Tipo de Crédito", "CODIGO_TIPO_CREDITO"},
                   {"CST", "CODIGO_SITUACAO_TRIBUTARIA"},
                   {"Alíquota PIS", "ALIQUOTA_PIS"},
                   {"Alíquota COFINS", "ALIQUOTA_COFINS"},
                   {"Crédito Presumido", "CREDITO_PRESUMIDO"}},
                  registro}));
}
