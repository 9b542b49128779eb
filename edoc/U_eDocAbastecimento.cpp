// The fuelling orders of the selected CT-e's trips, printed or previewed one per band.
#include "edoc/U_eDoc.h"

#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Output.h"
#include "platform/ui/Driver.h"

namespace {

#define DIGITOS(c, n) "LPAD(KALDO.SO_NUMERO(" c "), " #n ", '0')"

data::Strings sqlAbastecimento() {
    const std::string cnpj = DIGITOS("E.CPF_CNPJ", 14);
    const std::string cpf = DIGITOS("MO.CPF", 11);
    return {
        "SELECT X.*, MOD(ROWNUM, 2) PAG_PAR_IMPAR FROM (",
        "SELECT DISTINCT E.NOME NOME_EMITENTE, E.CPF_CNPJ CNPJ_EMITENTE, E.RG_INSCRICAO INSCRICAO_EMITENTE,",
        "       E.ENDERECO, E.NUMERO, E.BAIRRO, E.CIDADE, E.UF, E.FONE, E.TIPO_ENTIDADE,",
        "       FE.NOME NOME_POSTO, FE.CIDADE CIDADE_POSTO, FE.UF UF_POSTO, EQ.NUMERO_PLACA PLACA,",
        "       MO.NOME NOME_MOTORISTA,",
        "       SUBSTR(" + cpf + ", 1, 3) || '.' || SUBSTR(" + cpf + ", 4, 3) || '.' || SUBSTR(" + cpf + ", 7, 3) || '-' ||",
        "       SUBSTR(" + cpf + ", 10, 2) CPF_MOTORISTA,",
        "       A.CODIGO_ORDEM_ABASTECIMENTO,",
        "       CASE WHEN NVL(A.COMPLETAR_TANQUE, 0) = 1 THEN 'COMPLETAR O TANQUE'",
        "            ELSE TO_CHAR(A.LITROS) || ' LITROS' END QUANTIDADE,",
        "       M.DESCRICAO COMBUSTIVEL, V.NOME_GERENTE,",
        "       'CNPJ: ' || SUBSTR(" + cnpj + ", 1, 2) || '.' || SUBSTR(" + cnpj + ", 3, 3) || '.' ||",
        "       SUBSTR(" + cnpj + ", 6, 3) || '/' || SUBSTR(" + cnpj + ", 9, 4) || '-' || SUBSTR(" + cnpj + ", 13, 2) ||",
        "       ' ' || 'Insc. Estadual: ' || KALDO.FORMATA_RG_INSCRICAO(E.RG_INSCRICAO, E.TIPO_ENTIDADE, E.UF)",
        "         P_CNPJ_INSCRICAO_EMITENTE,",
        "       E.ENDERECO || DECODE(E.NUMERO, NULL, NULL, ', ' || E.NUMERO) || ', ' || E.BAIRRO || ', ' || E.CIDADE ||",
        "       ' - ' || E.UF || '.' P_ENDERECO_EMITENTE,",
        "       'Fone: ' || E.FONE P_FONE_EMITENTE, FE.CIDADE || ' - ' || FE.UF CIDADE_UF_FORNECEDOR,",
        "       'CPF: ' || SUBSTR(" + cpf + ", 1, 3) || '.' || SUBSTR(" + cpf + ", 4, 3) || '.' ||",
        "       SUBSTR(" + cpf + ", 7, 3) || '-' || SUBSTR(" + cpf + ", 10, 2) DESC_CPF_MOTORISTA,",
        "       'Motorista: ' || MO.NOME DESC_NOME_MOTORISTA, TRUNC(SYSDATE) DATA",
        "  FROM KALDO_FIS.CTE C",
        "  JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
        "  JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = C.ID_CTE_VIAGEM",
        "  JOIN KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO A ON A.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM",
        "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = V.EMITENTE_ID_ENTIDADE",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_VEN.ENTIDADE FE ON FE.ID_ENTIDADE = F.ID_ENTIDADE",
        "  LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = V.CODIGO_VEICULO",
        "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = EQ.CODIGO_MATERIAL_COMBUSTIVEL",
        "  LEFT JOIN KALDO_FIS.CTE_VIAGEM_MOTORISTA MO ON MO.ID_CTE_VIAGEM_MOTORISTA =",
        "       (SELECT MIN(M2.ID_CTE_VIAGEM_MOTORISTA) FROM KALDO_FIS.CTE_VIAGEM_MOTORISTA M2",
        "         WHERE M2.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM)",
        " WHERE C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5)",
        "   AND NVL(CC.DOCUMENTO_MANUAL, 0) = 0",
        "   AND A.DATA_CANCELAMENTO IS NULL AND A.USUARIO_CANCELAMENTO IS NULL",
        "   AND A.SEQUENCIAL_NOTA_ENTRADA IS NULL",
        " ORDER BY A.CODIGO_ORDEM_ABASTECIMENTO) X"};
}

} // namespace

void TF_eDoc::criaRelatorioAbastecimento() {
    Q_CTE_Viagem_Abastecimento = create<data::Query>("Q_CTE_Viagem_Abastecimento");
    Q_CTE_Viagem_Abastecimento->sql = sqlAbastecimento();
    pipelineAbastecimento_ = std::make_unique<report::DatasetPipeline>(*Q_CTE_Viagem_Abastecimento);
    ppRViagemAbastecimento = std::make_unique<report::Report>();
    report::Report& r = *ppRViagemAbastecimento;
    r.title = "Ordem de Abastecimento";
    r.pipeline = pipelineAbastecimento_.get();
    r.beforeStart = [this](report::Report&) { ppRViagemAbastecimentoBeforePrint(); };
    report::Band& d = r.addBand(report::BandKind::Detail, "ppDetailBand12", 128);
    auto rotulo = [&](const char* nome, double x, double y, double w, const char* texto, bool negrito = false) {
        d.label(nome, x, y, w, 5, texto).font.bold = negrito;
    };
    auto campo = [&](const char* nome, double x, double y, double w, const char* c) { d.dataText(nome, x, y, w, 5, c); };
    auto linha = [&](std::string nome, double x, double y, double w) {
        report::Item l;
        l.kind = report::ItemKind::Line;
        l.name = std::move(nome);
        l.left = x;
        l.top = y;
        l.width = w;
        d.add(std::move(l));
    };
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppLogoAbastecimento";
    logo.left = 0;
    logo.top = 2;
    logo.width = 30;
    logo.height = 18;
    d.add(logo);
    d.label("ppTituloAbastecimento", 35, 2, 120, 7, "ORDEM DE ABASTECIMENTO").font = report::Font{"Arial", 13, true};
    campo("dbNomeEmitente", 35, 10, 150, "NOME_EMITENTE");
    campo("dbEnderecoEmitente", 35, 15, 150, "P_ENDERECO_EMITENTE");
    campo("dbCnpjEmitente", 35, 20, 150, "P_CNPJ_INSCRICAO_EMITENTE");
    campo("dbFoneEmitente", 35, 25, 150, "P_FONE_EMITENTE");
    rotulo("lblNumero", 150, 2, 10, "Nº", true);
    campo("dbNumero", 160, 2, 30, "CODIGO_ORDEM_ABASTECIMENTO");
    struct Linha {
        const char *rotulo, *campo;
    };
    const Linha linhas[] = {{"DATA:", "DATA"},           {"POSTO:", "NOME_POSTO"},  {"LOCAL:", "CIDADE_UF_FORNECEDOR"},
                            {"PLACAS:", "PLACA"},        {"MOTORISTA:", "NOME_MOTORISTA"},
                            {"QUANTIDADE:", "QUANTIDADE"}, {"COMBUSTÍVEL:", "COMBUSTIVEL"}, {"CPF:", "CPF_MOTORISTA"}};
    double y = 34;
    int i = 0;
    for (const Linha& l : linhas) {
        std::string n = std::to_string(++i);
        d.label("lblCampo" + n, 0, y, 35, 5, l.rotulo).font.bold = true;
        d.dataText("dbCampo" + n, 36, y, 150, 5, l.campo);
        y += 7;
    }
    rotulo("lblObservacao", 0, y, 35, "Observação:", true);
    y += 16;
    auto assinatura = [&](const char* nome, double x, const char* c) {
        linha(std::string("ppLinha") + nome, x, y, 55);
        d.dataText(std::string("db") + nome, x, y + 1, 55, 5, c).align = report::Align::Center;
    };
    assinatura("Motorista", 0, "DESC_NOME_MOTORISTA");
    assinatura("Emitente", 65, "NOME_EMITENTE");
    assinatura("Gerente", 130, "NOME_GERENTE");
    linha("ppLinhaDivisoria", 0, 126, 190);
    d.beforePrint = [this](report::Band& b, int) { ppDetailBand12BeforePrint(b); };
}

void TF_eDoc::ppRViagemAbastecimentoBeforePrint() {
    carregarLogo(*ppRViagemAbastecimento, "ppLogoAbastecimento", logoAbastecimentoCarregado_);
}

void TF_eDoc::ppDetailBand12BeforePrint(report::Band& banda) {
    banda.item("ppLinhaDivisoria").visible = Q_CTE_Viagem_Abastecimento->fieldByName("PAG_PAR_IMPAR").asInteger() == 1;
}

void TF_eDoc::previewAbastecimentoViagem(bool p_imprimir) {
    try {
        U_KALDO::LimpaClausulaIn(5);
        data::Query* selecao = selecionarCTe();
        for (selecao->first(); !selecao->eof(); selecao->next())
            U_KALDO::InsereClausulaIn(5, selecao->fieldValue("ID_CTE"));
    } catch (const std::exception&) {
    }
    Q_CTE_Viagem_Abastecimento->close();
    Q_CTE_Viagem_Abastecimento->open();
    if (Q_CTE_Viagem_Abastecimento->isEmpty()) {
        ui::messageDlg("Não foi Encontrado Dados para a Impressão!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    logoAbastecimentoCarregado_ = false;
    if (p_imprimir) {
        report::printDocument(ppRViagemAbastecimento->run());
        return;
    }
    comBotoesDesabilitados([this] {
        TF_Preview preview(this);
        preview.Execute(*ppRViagemAbastecimento);
    });
}
