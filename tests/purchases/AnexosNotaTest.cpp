// The files attached to a purchase invoice and to the titles that pay it.
#include <filesystem>
#include <fstream>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Anexos_Novo.h"
#include "tests/purchases/Detalhe.h"

namespace {

class AnexosNota : public Detalhe {
protected:
    data::Query& anexos() { return *tela().Q_NotaEntradaAnexos; }
    std::string arquivo(const std::string& nome, const std::string& conteudo) {
        std::string caminho = (std::filesystem::path(tmp) / nome).string();
        std::ofstream(caminho, std::ios::binary) << conteudo;
        return caminho;
    }
};

} // namespace

TEST_F(AnexosNota, AFileIsStoredWithItsNameAndAChangedDescriptionKeepsItsBytes) {
    notaComItem("A");
    abre();
    std::string caminho = arquivo("laudo-camara.pdf", "%PDF-1.4 laudo");
    ui.onModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& j) {
        ui.answerFile(caminho);
        j.B_AnexoClick();
        EXPECT_EQ(anexos().fieldByName("NOME_ARQUIVO").asString(), "laudo-camara.pdf");
        EXPECT_THROW(anexos().post(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.");
        anexos().fieldByName("DESCRICAO").setString("Laudo técnico");
        j.B_Grava->click();
    });
    w->B_AdicionaAnexosClick();
    EXPECT_EQ(texto("SELECT NOME_ARQUIVO || ':' || DESCRICAO || ':' || LENGTH(ARQUIVO) FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS"),
              "laudo-camara.pdf:Laudo técnico:14");
    anexos().close();
    anexos().open();
    ASSERT_EQ(anexos().recordCount(), 1);
    ui.onModal<TF_Nota_Entrada_Detalhe_Anexos_Novo>([&](TF_Nota_Entrada_Detalhe_Anexos_Novo& j) {
        anexos().fieldByName("DESCRICAO").setString("Laudo da câmara 2");
        j.B_Grava->click();
    });
    tela().B_ModificaAnexos->setEnabled(true);
    w->B_ModificaAnexosClick();
    EXPECT_EQ(texto("SELECT DESCRICAO || ':' || LENGTH(ARQUIVO) FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS"), "Laudo da câmara 2:14");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AnexosNota, ATitlesAttachmentIsListedWithItsNumberAndOnlyOpened) {
    notaComItem("A");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM) "
         "VALUES (70, '101/1', 1, 100, 'M'), (71, '101/2', 1, 100, 'M')");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, "
         "NOME_ARQUIVO) VALUES (5, 70, 'Boleto', 'boleto.pdf'), (6, 71, 'Boleto 2', 'boleto2.pdf')");
    abre();
    ASSERT_EQ(anexos().recordCount(), 2);
    EXPECT_EQ(anexos().fieldByName("ORIGEM").asString(), "Título - 101/1");
    EXPECT_FALSE(tela().B_ModificaAnexos->enabled());
    EXPECT_FALSE(tela().B_ExcluiAnexos->enabled());
    // with due-date rows, a title none of them names is not listed
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (1, 71, 100)");
    anexos().close();
    anexos().open();
    ASSERT_EQ(anexos().recordCount(), 1);
    EXPECT_EQ(anexos().fieldByName("ORIGEM").asString(), "Título - 101/2");
}
