#pragma once
// "Instruções": collection instructions for many receivable titles at once. The user picks
// an instruction (and, for a change of collection species, the species and the account),
// gathers pending rows from the title list and confirms them all in one go. In return mode
// the return wizard hands in the titles of one order and the return's figures.
#include <string>
#include <vector>

#include "framework/bases/U_Filtro.h"
#include "framework/bases/U_Global_Form.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "receivables/RegrasInstrucao.h"

// A bank account with its agency and bank, as the instruction window shows it.
class TContaCorrente {
public:
    double sequencialContaCorrente = 0, numeroConta = 0, codigoBanco = 0;
    std::string descricaoConta, nomeBanco, codigoAgencia, nomeAgencia;
    void carregaDados(double sequencial);
    void limpaDados();
    double getSequencialContaCorrente() const { return sequencialContaCorrente; }
};

class TF_Instrucao_Titulo;

// "Detalhes Instrução": complement, date and observation of one pending instruction.
class TF_Instrucao_Titulo_Detalhe : public TFilter {
public:
    TF_Instrucao_Titulo_Detalhe(ui::Component* owner, TF_Instrucao_Titulo& janela);
    ui::DbEdit* DBEdit1;
    ui::DbMemo* DBMemo1;
    ui::DbDateEdit* DBDateEdit1;
    data::Query* Q_Instrucao;
    ui::Menu* PopupMenu1;
    ui::MenuItem *Ok1, *Cancela1;

    void B_OKClick();
    void B_CancelaClick();

private:
    void FormShow();
    TF_Instrucao_Titulo& janela_;
};

class TF_Instrucao_Titulo : public TF_Single_Form {
public:
    explicit TF_Instrucao_Titulo(ui::Component* owner);
    ~TF_Instrucao_Titulo() override;

    bool devolucao = false;
    receber::EstadoDevolucao estadoDevolucao;   // read in return mode only
    double valor_total = 0;
    TContaCorrente* contaCorrenteSelecionada = nullptr;
    std::string sql_anterior_titulo, sql_apos_pesquisa, sql_apos_pesquisa2, filtro_pesquisar_incluir;

    // Toolbar.
    ui::Button *B_Pesquisa, *SpeedButton2, *b_seleciona, *b_adiciona, *b_remove, *b_confirmar;
    // Instruction, collection species, local company and account.
    ui::Edit *Edit_Instrucao, *Edit_Especie, *EdtEmpresaLocal, *EdtContaCorrente;
    ui::Button *b_instrucao, *b_especie, *b_pesquisaEmpresaLocal, *b_pesquisaContaCorrente;
    ui::Label *Lb_Instrucao, *Lb_Especie, *lblDescricaoEmpresaLocal, *lblDescricaoConta, *lblBanco, *lblAgencia;
    ui::Panel* pnlContaCorrente;
    // Title filters.
    ui::DbLookupCombo* DBLookupComboBox1;
    ui::CheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    ui::DateEdit *DateEdit1, *DateEdit2;
    ui::RadioGroup* RadioGroup1;
    ui::Edit* edEspecie;
    ui::Button* SpeedButton1;
    ui::Label* lbEspecie;
    ui::ComboBox *ComboBox1, *ComboBox2;
    ui::Edit* Word_Search;
    RadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    // Lists.
    data::Query *Q_Titulo, *Q_Auxiliar, *Q_Empresa, *Q_Parametros;
    data::DataSource *DS_Titulo, *DS_Empresa;
    data::MemTable* Q_Instrucao;
    data::DataSource* DS_Instrucao;
    ui::Grid *DBGrid1, *DBGrid2;
    ui::Label* Label6;
    ui::Menu *PopupTitulo, *PopupInstrucao;
    ui::MenuItem *Adiciona1, *Remove1;
    TF_Instrucao_Titulo_Detalhe* F_Instrucao_Titulo_Detalhe;

    void Edit_InstrucaoExit();
    void Edit_EspecieExit();
    void b_instrucaoClick();
    void b_especieClick();
    void ValidaEmpresaLocal(bool pesquisa);
    bool ValidaContaInstrucao(bool pesquisa);
    void B_PesquisaClick();
    void SpeedButton2Click();
    void Montar_SQL_Titulo();
    void OrdenaPorColuna(const std::string& coluna);
    void b_selecionaClick();
    void b_adicionaClick();
    void b_removeClick();
    void b_confirmarClick();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void SpeedButton1Click();
    void edEspecieExit();
    void Atualiza_Dados();

private:
    void FormShow();
    void FormCloseQuery(bool& podeFechar);
    std::string baseTitulos() const;
    std::string envolve(const std::string& base, bool comCondicao);
    std::string exclusaoPendentes() const;
    void ligaParametros(data::Query& q);
    void abreTitulos();
    struct Instrucao {
        bool existe = false;
        int complemento = 0;
        bool trocaEspecie = false;
        std::string descricao, tipoComplemento;
    };
    Instrucao leInstrucao(bool comMensagens);
    void preenchePendente(const data::Value& data, const data::Value& complemento, const data::Value& observacao);
    void novoPendente(const Instrucao& i);
    void atualizaTotal();
    void atualizaTitulo(const data::Value& chave, const data::Value& especie);
    receber::InstrucoesDevolucao instrucoesDevolucao() const;
    std::string valorPesquisa_;
    std::vector<long long> gravadas_;   // instructions written by this window in return mode
};
