// Demo rows of the document templates and of the expedition file: the commitment term of
// the console's load lists as an OpenDocument template for the demo user, and a CSV
// expedition layout for clients 201 and 203 with the goods read for their invoices, sent
// through the notification queue.
#include "database/StandIn.h"
#include "database/DemoSql.h"
#include "platform/files/Zip.h"

namespace standin {

namespace {

// A one-page OpenDocument text with the merge tags of the commitment term.
data::Blob termoCompromisso() {
    // The two namespace declarations sit in one literal because the compiler joins adjacent
    // literals. The result is a plain pointer, so the text built from it has to begin with a
    // std::string; two char pointers cannot be added.
    const char* ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"";
    // The merge tags are written as escaped angle brackets so that the XML stays well formed; a
    // parser hands them on as <<PLACA_VEICULO>> and so on. The six tag names equal the column
    // names and aliases of the query TERMO stored further down, so rename a tag and its column
    // together.
    std::string conteudo =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + ns +
        "><office:body><office:text>"
        "<text:h text:outline-level=\"1\">Termo de Compromisso de Transporte</text:h>"
        "<text:p>Romaneio &lt;&lt;SEQUENCIAL_ROMANEIO&gt;&gt; de &lt;&lt;DATA&gt;&gt;, veículo de placa "
        "&lt;&lt;PLACA_VEICULO&gt;&gt; (&lt;&lt;UF_PLACA&gt;&gt;), lacre &lt;&lt;NUMERO_LACRE&gt;&gt;.</text:p>"
        "<text:p>O transportador compromete-se a manter a carga refrigerada entre 0 °C e 4 °C até a entrega.</text:p>"
        "<text:p>&lt;&lt;EMPRESA&gt;&gt;</text:p>"
        "</office:text></office:body></office:document-content>";
    // The manifest names the package root and content.xml. The media type given for the root
    // repeats the text of the mimetype entry, and the two have to agree.
    std::string manifesto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // OpenDocument packages carry mimetype as their first entry so that the type can be recognised
    // from the first bytes. Keep it at the head of this list.
    std::string z = files::gravarZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                      {"META-INF/manifest.xml", manifesto},
                                      {"content.xml", conteudo}});
    // The archive is binary data held in a std::string. Copying by iterators takes its whole
    // length, zero bytes included.
    return data::Blob(z.begin(), z.end());
}

} // namespace

// Returns false when template 1 is already there and true after a commit; on an error it rolls
// back and throws on. The ids are fixed numbers, so the seeding can succeed only once per
// database. The updates of KALDO_VEN.PARAMETROS and KALDO_FIN.CLIENTE reach existing rows only and
// change nothing where there are none.
bool seedDemoDocumentos(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = 1")) return false;
    // The row the check above looks for is written in this same transaction. A failure halfway
    // therefore takes it away too, and the next run starts again from the beginning.
    c.startTransaction();
    try {
        exec(c, "INSERT INTO KALDO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO, DESCRICAO) "
                "VALUES (1, 1, 'Expedição')");
        for (const char* u : {"DEMO", "SUPERVISOR"}) {
            data::Params p;
            p["u"].value = u;
            exec(c, "INSERT INTO KALDO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (1, :u)", p);
        }
        data::Params m;
        // The template is bound as a blob, since its bytes cannot be written inside the
        // statement's text.
        m["m"].value = termoCompromisso();
        exec(c, "INSERT INTO KALDO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, NOME_ARQUIVO, MODELO, "
                "ID_GRUPO_DOCUMENTO_PASTA) VALUES (1, 'Termo de Compromisso de Transporte', 'D', "
                "'termo_compromisso.odt', :m, 1)",
             m);
        // Doubled quotes inside the literal are stored as single ones, so ''DD/MM/YYYY'' becomes a
        // normal date mask. The load list number is turned into text because it is compared with
        // the CARACTER column, whose rows are picked by CHAVE 30.
        exec(c, "INSERT INTO KALDO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, "
                "COMANDO_SQL, ID_QUERY_MASTER, PESQUISA) VALUES (1, 1, 'TERMO', "
                "'SELECT R.SEQUENCIAL_ROMANEIO, TO_CHAR(R.DATA, ''DD/MM/YYYY'') DATA, R.PLACA_VEICULO, R.UF_PLACA, "
                "R.NUMERO_LACRE, E.RAZAO_SOCIAL EMPRESA FROM KALDO_VEN.ROMANEIO R JOIN KALDO_FIS.EMPRESA E ON "
                "E.CODIGO_EMPRESA = R.CODIGO_EMPRESA WHERE TO_CHAR(R.SEQUENCIAL_ROMANEIO) IN (SELECT CARACTER FROM "
                "KALDO.CLAUSULA_IN WHERE CHAVE = 30) ORDER BY R.SEQUENCIAL_ROMANEIO', 0, 0)");
        // The two markers are ordinary SQL comments, so the stored statement also runs as it
        // stands and then lists every load list. The double quotes keep the mixed case of the
        // column titles.
        exec(c, "INSERT INTO KALDO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, "
                "COMANDO_SQL, ID_QUERY_MASTER, PESQUISA) VALUES (2, 1, 'ROMANEIOS', "
                "'SELECT SEQUENCIAL_ROMANEIO \"Romaneio\", PLACA_VEICULO \"Placa\" FROM KALDO_VEN.ROMANEIO "
                "/* Clausula WHERE */ /* Clausula ORDER BY */', 0, 1)");
        // The last value, 2, is the id of the query ROMANEIOS, so this row has to follow that
        // insert.
        exec(c, "INSERT INTO KALDO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO_PARAMETRO, ID_MODELO_DOCUMENTO, NOME, "
                "LABEL, TIPO, TAMANHO, ORDEM, PESQUISA_DESCRICAO, PARAMETRO_INTERNO, ID_MODELO_DOCUMENTO_QUERY) VALUES "
                "(1, 1, 'SEQUENCIAL_ROMANEIO', 'Romaneios', 'Lista de Valores', 120, 30, 1, 0, 2)");
        // This overwrites whatever document company 1 had here, unlike the e-mail text below,
        // which is set only where the column is empty.
        exec(c, "UPDATE KALDO_VEN.PARAMETROS SET ID_DOCUMENTO_TERMO_COMPROMISSO = 1 WHERE CODIGO_EMPRESA = 1");

        // Client 201 gets its expedition file by e-mail after each send.
        exec(c, "INSERT INTO KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, FORMATO, ATIVO, "
                "EXPEDICAO) VALUES (1, 'EXPEDIÇÃO CSV', 'E', 1, 1)");
        // One column of the CSV layout: its field name, its title and its output mask.
        struct Campo {
            const char *campo, *descricao, *formato;
        };
        // The order of this array is the order of the columns in the layout, because the loop
        // numbers the rows as it goes.
        const Campo campos[] = {{"NUMERO_NOTA", "Nota", "999999999"},
                                {"CODIGO_BARRAS", "Codigo", "XXXXXXXXXXXXXXX"},
                                {"NUMERO_CAIXA", "Caixa", "XXXXXXXX"},
                                {"PESO_LIQUIDO", "Peso Liquido", "99990,000"},
                                {"DATA_VALIDADE", "Validade", "DD/MM/YYYY"}};
        // Incremented before use, so NUMERO_NOTA gets 1 and DATA_VALIDADE gets 5.
        int ordem = 0;
        for (const Campo& k : campos) {
            // One set of values serves both inserts below, although the first names only :c and :d
            // and the second leaves out :d.
            data::Params p;
            p["c"].value = k.campo;
            p["d"].value = k.descricao;
            p["f"].value = k.formato;
            p["o"].value = ++ordem;
            // The list of available fields is keyed by name alone, without a layout, so a field
            // may be there already and is then kept. The layout's own row is written in either
            // case.
            if (!existe(c, std::string("SELECT 1 FROM KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP WHERE CAMPO = '") + k.campo + "'"))
                exec(c, "INSERT INTO KALDO_VEN.EXP_EXPEDICAO_CAMPOS_DISP (CAMPO, DESCRICAO) VALUES (:c, :d)", p);
            exec(c, "INSERT INTO KALDO_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, "
                    "ORDEM) VALUES (1, :c, :f, :o)",
                 p);
        }
        // Both clients get the layout and the e-mail flag; the address added further down is for
        // 201 only.
        exec(c, "UPDATE KALDO_FIN.CLIENTE SET ID_LAYOUT_ARQUIVO_EXP_REC = 1, ENVIAR_ARQUIVO_EXPEDICAO_EMAIL = 1 "
                "WHERE CODIGO_CLIENTE IN (201, 203)");
        // The file goes out through the notification queue with the company's text.
        if (!existe(c, "SELECT 1 FROM KALDO.PROCESSO_NOTIFICACAO WHERE ID_PROCESSO_NOTIFICACAO = 7"))
            exec(c, "INSERT INTO KALDO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) "
                    "VALUES (7, 'Arquivo da Expedição', 'expedicao@frigorificodemo.com.br')");
        // The text points to notification process 7, which is why that process is ensured first.
        // Id 9007 has no check of its own and relies on the one at the top of the function.
        exec(c, "INSERT INTO KALDO.AUTO_TEXTO (ID_AUTO_TEXTO, DESCRICAO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) "
                "VALUES (9007, 'Arquivo da Expedição', 'Arquivo da expedição do pedido <NUMERO_PEDIDO>', "
                "'Segue em anexo o arquivo da expedição do pedido <NUMERO_PEDIDO>.', 7)");
        // The IS NULL condition keeps a text that company 1 has already chosen.
        exec(c, "UPDATE KALDO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = 9007 WHERE CODIGO_EMPRESA = 1 "
                "AND ID_AUTO_TEXTO_EXPED_FAT_EMAIL IS NULL");
        // The address is added only if the client's entity has no 'FA' address yet. When the
        // client is missing or has no entity, the check finds nothing either, but the SELECT then
        // yields no row and nothing is inserted.
        if (!existe(c, "SELECT 1 FROM KALDO_VEN.ENTIDADE_EMAIL E JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = "
                       "E.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = 201 AND E.TIPO_MAIL = 'FA'"))
            exec(c, "INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) SELECT "
                    "9201, ID_ENTIDADE, 'FA', 'compras@mercadocentral.com.br' FROM KALDO_FIN.CLIENTE WHERE "
                    "CODIGO_CLIENTE = 201 AND ID_ENTIDADE IS NOT NULL");
        // Three boxes of invoice 10081. Box 1 gets id 9001, number CX1, barcode 7891234560011 and
        // 20.5 net, which the statement raises to 20.9 gross; box 3 ends at 22.5 net.
        for (int caixa = 1; caixa <= 3; ++caixa) {
            data::Params p;
            p["i"].value = 9000 + caixa;
            p["cx"].value = "CX" + std::to_string(caixa);
            p["b"].value = "78912345600" + std::to_string(10 + caixa);
            p["peso"].value = 19.5 + caixa;
            // The dates are relative to the day of seeding: produced yesterday and valid for 89
            // more days, which makes a shelf life of 90 days.
            exec(c, "INSERT INTO KALDO_VEN.LEITURA_EXPEDICAO (ID_LEITURA_EXPEDICAO, SEQUENCIAL_NOTA_SAIDA, "
                    "SEQUENCIAL_PRODUTO, CODIGO_BARRAS, NUMERO_CAIXA, QUANTIDADE, PESO_LIQUIDO, PESO_BRUTO, DATA_PRODUCAO, "
                    "DATA_VALIDADE, DATA_LEITURA) VALUES (:i, 10081, 302, :b, :cx, 1, :peso, :peso + 0.4, "
                    "TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 89, SYSDATE)",
                 p);
        }
        c.commit();
    } catch (...) {
        // The rollback comes before the rethrow, so the caller gets the original error with the
        // transaction already undone.
        c.rollback();
        throw;
    }
    return true;
}

// Adds two box readings to each invoice of the given load list that has none. It may be called
// again at any time: invoices with a reading are left out by the query, and false means there was
// nothing to do, be it an unknown load list, one without invoices or one already read.
bool seedDemoLeituraExpedicao(data::Connection& c, long long romaneio) {
    data::Params p;
    p["r"].value = romaneio;
    data::ResultSet notas;
    // The invoices are collected before the transaction starts, so the early return below leaves
    // no transaction open.
    c.execute("SELECT NS.SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = :r "
              "AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.LEITURA_EXPEDICAO L WHERE L.SEQUENCIAL_NOTA_SAIDA = "
              "NS.SEQUENCIAL_NOTA_SAIDA) ORDER BY NS.SEQUENCIAL_NOTA_SAIDA",
              p, &notas);
    if (notas.rows.empty()) return false;
    c.startTransaction();
    try {
        for (const auto& n : notas.rows)
            for (int caixa = 1; caixa <= 2; ++caixa) {
                // Every invoice gets the same two boxes: CX1 with barcode 7891234560111 and 19.75
                // net, and CX2 with 7891234560112 and 20.75. Only the invoice and the row id tell
                // them apart.
                data::Params q;
                q["n"].value = n[0];
                q["cx"].value = "CX" + std::to_string(caixa);
                q["b"].value = "78912345601" + std::to_string(10 + caixa);
                q["peso"].value = 18.75 + caixa;
                // The id comes from the sequence because the number of invoices is not known
                // beforehand, unlike the fixed ids 9001 to 9003 above.
                exec(c, "INSERT INTO KALDO_VEN.LEITURA_EXPEDICAO (ID_LEITURA_EXPEDICAO, SEQUENCIAL_NOTA_SAIDA, "
                        "SEQUENCIAL_PRODUTO, CODIGO_BARRAS, NUMERO_CAIXA, QUANTIDADE, PESO_LIQUIDO, PESO_BRUTO, "
                        "DATA_PRODUCAO, DATA_VALIDADE, DATA_LEITURA) VALUES (KALDO_VEN.SQ_LEITURA_EXPEDICAO.NEXTVAL, :n, "
                        "302, :b, :cx, 1, :peso, :peso + 0.4, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 89, SYSDATE)",
                     q);
            }
        // One commit covers all the invoices, so an error at the last one also removes the
        // readings of the others.
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
