#include "host/Ligacoes.h"

#include "host/Base.h"
#include "platform/data/Links.h"
#include "platform/files/Settings.h"
#ifdef BRENVO_POSTGRES
#include "platform/postgres/Postgres.h"
#endif

#include <cstdio>

namespace host {

std::vector<std::string> configuraLigacoes() {
    std::vector<std::string> recusadas;
    for (const auto& l : files::databaseLinkSettings()) {
        if (!data::validLinkName(l.name)) {
            recusadas.push_back("a ligação \"" + l.name + "\" das configurações tem um nome que os comandos não escrevem "
                                "depois de @ (só letras, números e _): ficou de fora");
            continue;
        }
        if (temSenha(l.address)) {
            recusadas.push_back("o endereço da ligação " + l.name + " traz uma senha (" + semSenha(l.address) +
                                "): a senha vai em " + l.name + ".Password da seção DatabaseLinks ou no arquivo de "
                                "senhas do PostgreSQL; a ligação ficou de fora");
            continue;
        }
        data::setDatabaseLink(l.name, l.address, l.password);
    }
    return recusadas;
}

void instalaLigacoes([[maybe_unused]] data::Connection& c, [[maybe_unused]] bool sempre) {
#ifdef BRENVO_POSTGRES
    if (!postgres::sessionOf(c)) return;
    try {
        if (sempre || !postgres::linksInstalled(c)) postgres::installLinks(c);
    } catch (const std::exception& e) {
        c.rollback();
        std::printf("brenvo_host: as ligações com outros bancos de dados não foram instaladas nesta base (%s); os "
                    "comandos que leem este e o outro banco juntos ficam recusados até o host do dono da base "
                    "instalá-las\n",
                    e.what());
    }
#endif
}

} // namespace host
