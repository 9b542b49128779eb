/*
 * Adds freight documents to the console's test database. Each constructor runs cadastra, which
 * points the settings at a private folder and commits the parties, categories, service component
 * and parameters. cte() then writes one CT-e and its child rows against the ids fixed there, so it
 * relies on that registration. abreCTe and abreViagem fill a numbered U_KALDO list, queue what to
 * do inside the window, and only then call the console method that shows it.
 */
#include "tests/edoc/FixtureCTe.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "database/Rotina.h"
#include "framework/routines/Chaves.h"

using data::Value;

EdocCTe::EdocCTe() { cadastra(); }

// `janelas` is moved into the base and is empty from here on; cadastra needs the base's
// connection, so it runs in the body.
EdocCTe::EdocCTe(data::Connection& dados, std::unique_ptr<data::Connection> janelas)
    : Edoc(dados, std::move(janelas)) {
    cadastra();
}

void EdocCTe::cadastra() {
    static int n = 0;
    // The process id separates test programs running at once and the counter separates fixtures
    // within one: process 4321 gets brenvo-edoc-cte-4321-1, then brenvo-edoc-cte-4321-2.
    pastaConfiguracao = (std::filesystem::temp_directory_path() /
                         ("brenvo-edoc-cte-" + std::to_string(getpid()) + "-" + std::to_string(++n)))
                            .string();
    std::filesystem::create_directories(pastaConfiguracao);
    setenv("XDG_CONFIG_HOME", pastaConfiguracao.c_str(), 1);
    struct Parte {
        int id;
        const char *nome, *doc, *ie, *uf, *cidade, *ibge, *cep, *email;
    };
    const Parte partes[] = {
        {3001, "TRANSPORTES RAPIDO LTDA", "22333444000181", "110200300400", "SP", "SAO PAULO", "3550308", "01002000",
         "cte@rapido.com.br"},
        {3002, "FRIGORIFICO UM LTDA", "11222333000181", "110042490114", "SP", "SAO PAULO", "3550308", "01001000",
         "fiscal@frigorificoum.com.br"},
        {3003, "MERCADO CENTRAL LTDA", "45997418000153", "111222333444", "SP", "SAO PAULO", "3550308", "01310100",
         "compras@mercadocentral.com.br"},
        {3004, "CHURRASCARIA GAUCHA ME", "04252011000110", "0961234567", "RS", "PORTO ALEGRE", "4314902", "90010000",
         nullptr},
    };
    // `:id` and `:nome` are named twice and bound once, so the entity's code equals its id and its
    // trade name its name.
    for (const Parte& p : partes)
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE, "
             "UF, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP, FONE, RG_INSCRICAO, CODIGO_MUNICIPIO, EMAIL, CONTRIBUINTE_ICMS, "
             "CRT, RNTRC) VALUES (:id, :id, :nome, :nome, :doc, 1, 'J', :uf, 'RUA DAS CARGAS', '10', 'CENTRO', :cidade, "
             ":cep, '1133330000', :ie, :ibge, :email, 1, 3, '00012345')",
             binds({{"id", p.id}, {"nome", p.nome}, {"doc", p.doc}, {"ie", p.ie}, {"uf", p.uf}, {"cidade", p.cidade},
                    {"ibge", p.ibge}, {"cep", p.cep}, {"email", p.email ? Value(p.email) : Value()}}));
    exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
         "VALUES (1, 3002, 'FA', 'fiscal@frigorificoum.com.br')");
    exec("INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, DOCUMENTO_MANUAL, DOCUMENTO_EMITIDO_FORA_SISTEMA) "
         "VALUES (1, 'FRETE VENDA', 0, 0)");
    exec("INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, DOCUMENTO_MANUAL, DOCUMENTO_EMITIDO_FORA_SISTEMA) "
         "VALUES (2, 'FRETE DIGITADO', 1, 0)");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (9001, 'FRETE PESO LOTACAO COMPLETA')");
    exec("INSERT INTO KALDO_FIS.CTE_COMPONENTE_TRANSPORTE (ID_CTE_COMPONENTE_TRANSPORTE, CODIGO_MATERIAL, ATIVO) "
         "VALUES (1, 9001, 1)");
    // An UPDATE, so it counts on a parameters row for company 1 being there already; without one
    // it would change nothing and raise no error.
    exec("UPDATE KALDO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '3.00', CNPJ_RESP_TECNICO = '99888777000100', "
         "NOME_RESP_TECNICO = 'SUPORTE FISCAL', EMAIL_RESP_TECNICO = 'suporte@brenvo.com.br', "
         "FONE_RESP_TECNICO = '1140040000' WHERE CODIGO_EMPRESA = 1");
}

EdocCTe::~EdocCTe() {
    unsetenv("XDG_CONFIG_HOME");
    // With an error_code remove_all does not throw a filesystem error; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(pastaConfiguracao, ec);
}

void EdocCTe::layoutCTe(const std::string& versao) {
    exec("UPDATE KALDO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = :v WHERE CODIGO_EMPRESA = 1", binds({{"v", versao}}));
}

// The id is also the key of the single child rows: number 7 gives 507 for the CT-e, its document,
// component, cargo, insurance, toll voucher and driver. Use a number once per test.
std::int64_t EdocCTe::cte(int numero, OpcoesCTe o) {
    std::int64_t id = 500 + numero;
    std::string chave = standin::chaveAcesso("SP", rtl::DateTime::encode(2024, 6, 12), "11222333000181", "57", "1",
                                             std::to_string(numero), 1, std::to_string(id));
    // The amounts agree: 12% of the 1500 base is the 180 of ICMS, and the cargo value 24900 is
    // repeated in the insurance row.
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, ID_CATEGORIA_CTE, "
         "EMITENTE_ID_ENTIDADE, REMETENTE_ID_ENTIDADE, DESTINATARIO_ID_ENTIDADE, TOMADOR_PAPEL, CHAVE_ACESSO, FORMA_EMISSAO, "
         "DATA_EMISSAO, TIPO_CTE, CFOP, NATUREZA_OPERACAO, MODAL, TIPO_SERVICO, MUNICIPIO_INICIO_CODIGO, "
         "MUNICIPIO_INICIO_NOME, MUNICIPIO_INICIO_UF, MUNICIPIO_FIM_CODIGO, MUNICIPIO_FIM_NOME, MUNICIPIO_FIM_UF, RETIRA, "
         "VALOR_PREST_SERVICO_TOTAL, VALOR_RECEBER, CST_ICMS, BASE_ICMS, ALIQUOTA_ICMS, VALOR_ICMS, VALOR_TOTAL_CARGA, "
         "PRODUTO_PREDOMINANTE, RNTRC, FECHADO, FUSO_HORARIO, ID_CTE_VIAGEM, OBSERVACOES_GERAIS, USUARIO_CRIACAO) "
         "VALUES (:id, :sit, 1, :n, '1', 'CTE', :cat, 3002, 3002, 3003, 0, :chave, :forma, "
         "TO_DATE('12/06/2024 09:15:00', 'DD/MM/YYYY HH24:MI:SS'), :tipo, '5353', 'PRESTACAO DE SERVICO DE TRANSPORTE', "
         "'01', 0, '3550308', 'SAO PAULO', 'SP', '3550308', 'SAO PAULO', 'SP', 1, 1500, 1500, '00', 1500, 12, 180, 24900, "
         "'CARNE BOVINA RESFRIADA', '00012345', :fechado, '-03:00', :viagem, 'Entrega na doca 3', 'FATURISTA')",
         binds({{"id", id}, {"sit", o.situacao}, {"n", numero}, {"cat", o.categoria}, {"chave", chave}, {"forma", o.forma},
                {"tipo", o.tipo}, {"fechado", o.fechado}, {"viagem", o.viagem ? Value(o.viagem) : Value()}}));
    exec("INSERT INTO KALDO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, CHAVE_ACESSO) VALUES (:id, :id, '55', "
         "'35240611222333000181550010000010111000010110')",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_FIS.CTE_SERVICO_COMPONENTE (ID_CTE_SERVICO_COMPONENTE, ID_CTE, ID_CTE_COMPONENTE_TRANSPORTE, "
         "VALOR) VALUES (:id, :id, 1, 1500)",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_FIS.CTE_CARGA (ID_CTE_CARGA, ID_CTE, CODIGO_UNIDADE, TIPO_MEDIDA, QUANTIDADE) "
         "VALUES (:id, :id, '01', 'KG', 1025.5)",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, RESPONSAVEL_SEGURO, NOME_SEGURADORA, NUMERO_APOLICE, "
         "NUMERO_AVERBACAO, VALOR_CARGA) VALUES (:id, :id, 4, 'SEGURADORA ALFA', 'AP-778', NULL, 24900)",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_FIS.CTE_VALE_PEDAGIO (ID_CTE_VALE_PEDAGIO, ID_CTE, CNPJ_FORNECEDOR, NUMERO_COMPRA, "
         "CNPJ_PAGADOR) VALUES (:id, :id, '12.345.678/0001-95', '77881', '11.222.333/0001-81')",
         binds({{"id", id}}));
    // Ids are the CT-e id times ten plus the position: the second vehicle of 501 is 5012, with
    // plate FRZ2A12. Keep `veiculos` at 9 or less: a tenth lengthens the plate, and an eleventh
    // would take 5021, the first vehicle of 502. Zero writes none.
    for (int v = 1; v <= o.veiculos; ++v)
        exec("INSERT INTO KALDO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA, CAPACIDADE_KG, UF, CODIGO_INTERNO, RENAVAM, "
             "TARA, TIPO_PROPRIEDADE_VEICULO, TIPO_RODADO, TIPO_CARROCERIA) VALUES (:vid, :id, :placa, '25000', 'SP', :v, "
             "'12345678', 9000, 'P', :rodado, '02')",
             binds({{"vid", id * 10 + v}, {"id", id}, {"placa", "FRZ2A1" + std::to_string(v)}, {"v", v},
                    {"rodado", v == 1 ? "03" : "00"}}));
    exec("INSERT INTO KALDO_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, NOME, CPF) VALUES (:id, :id, 'JOAO DA ESTRADA', "
         "'123.456.789-09')",
         binds({{"id", id}}));
    // `notaSaida` counts only together with a trip, because the order row is written here alone.
    if (o.viagem) {
        // Several CT-e may share a trip: the first one creates its row and the later ones find it.
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, EMITENTE_ID_ENTIDADE, CODIGO_EMPRESA) "
             "SELECT :v, 3002, 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = :v)",
             binds({{"v", o.viagem}}));
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE, SEQUENCIAL_NOTA_SAIDA, ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM) "
             "VALUES (:id, :ns, :id, :v)",
             binds({{"id", id}, {"ns", o.notaSaida ? Value(o.notaSaida) : Value()}, {"v", o.viagem}}));
    }
    return id;
}

std::string EdocCTe::situacaoCTe(std::int64_t id) { return campoCTe(id, "SITUACAO"); }

// A column name can't be a bind variable, so it is joined into the statement. The result is "" for
// a null column and for an unknown id alike.
std::string EdocCTe::campoCTe(std::int64_t id, const std::string& coluna) {
    return texto("SELECT " + coluna + " FROM KALDO_FIS.CTE WHERE ID_CTE = :id", binds({{"id", id}}));
}

// The list and the handler have to be ready before gerenciarCTe shows the window, and clearing
// first drops ids left by an earlier call. `acao` is captured by copy because the handler is kept
// for later; the modal result set after it closes the window.
void EdocCTe::abreCTe(std::vector<std::int64_t> ctes, std::function<void(TF_eDoc&)> acao) {
    U_KALDO::LimpaClausulaIn(15);
    for (auto id : ctes) U_KALDO::InsereClausulaIn(15, Value(id));
    ui.onModal<TF_eDoc>([acao](TF_eDoc& f) {
        acao(f);
        f.setModalResult(ui::Result_OK);
    });
    console().gerenciarCTe();
}

void EdocCTe::abreViagem(std::vector<int> viagens, std::function<void(TF_eDoc&)> acao) {
    U_KALDO::LimpaClausulaIn(14);
    for (int v : viagens) U_KALDO::InsereClausulaIn(14, Value(v));
    ui.onModal<TF_eDoc>([acao](TF_eDoc& f) {
        acao(f);
        f.setModalResult(ui::Result_OK);
    });
    console().gerenciarViagem();
}
