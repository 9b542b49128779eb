// Exported certificate entry points: each passes the window reference's address to its layout.
#include "framework/shell/EntryPoints.h"
#include "printing/certificates/Certificados.h"

// Defines one exported function per layout. The static_assert checks the pair of names as text, so
// a pairing that entradaConfere rejects stops the build. extern "C" keeps the symbol name exactly
// as written, and the attributes keep it visible and present though nothing here calls it. The
// void* must be the address of a window pointer, not the window itself: the cast can't check this.
// The layout runs inside imprimeComoComando rather than being called directly.
#define CERTIFICADO(nome, funcao)                                                                    \
    static_assert(::shell::entradaConfere(#nome, #funcao, ::shell::TipoImpressao::CertificadoSanitario), \
                  #nome " is not a certificate entry of " #funcao);                                  \
    extern "C" __attribute__((visibility("default"), used)) void nome(void* a) {                     \
        ::shell::detail::imprimeComoComando(                                                         \
            [&] { ::printing::funcao(static_cast<::printing::JanelaCertificado*>(a)); });            \
    }

// The first line becomes a function of that name which calls
// printing::ImpressaoCertificadoAvulsoBexmor. Exported names follow no single pattern, so copy
// them exactly; a new line needs its layout declared in Certificados.h and a pair that
// entradaConfere accepts.
CERTIFICADO(ex_impressao_certificado_sanitario_bexmor, ImpressaoCertificadoAvulsoBexmor)
CERTIFICADO(ex_impressao_certificado_sanitario_wendal, Impressao_Certificado_Avulso_Wendal)
CERTIFICADO(ex_impressao_certificado_sanitario_velmora, Impressao_Certificado_Avulso_Velmora)
CERTIFICADO(ex_impressao_certificado_sanitario_velmora_fannor, Impressao_Certificado_Avulso_Velmora_Fannor)
CERTIFICADO(ex_impressao_certificado_sanitario_velmora_wistral, Impressao_Certificado_Avulso_Velmora_Wistral)
CERTIFICADO(ex_ImpressaoCertificadoSanitarioVelmoraDolvik, ImpressaoCertificadoAvulsoVelmoraDolvik)
CERTIFICADO(ex_impressao_certificado_sanitario_orvask, Impressao_Certificado_Avulso_Orvask)
CERTIFICADO(ex_impressao_certificado_sanitario_quenlor, Impressao_Certificado_Avulso_Quenlor)
CERTIFICADO(ex_impressao_certificado_sanitario_quenlornorte, Impressao_Certificado_Avulso_QuenlorNorte)
CERTIFICADO(ex_impressao_certificado_sanitario_cralvin, Impressao_Certificado_Avulso_Cralvin)
CERTIFICADO(ex_impressao_certificado_sanitario_drubix, Impressao_Certificado_Avulso_Drubix)
CERTIFICADO(ex_impressao_certificado_sanitario_zentrel, Impressao_Certificado_Avulso_Zentrel)
CERTIFICADO(ex_impressao_certificado_sanitario_avulso_strovak, ImpressaoCertificadoAvulsoStrovak)
CERTIFICADO(ex_impressao_certificado_sanitario_pelqua_alimentos, ImpressaoCertificadoAvulsoPelquaAlimentos)
CERTIFICADO(ex_impressao_certificado_sanitario_gandrel, ImpressaoCertificadoAvulsoGandrel)
CERTIFICADO(ex_impressao_certificado_sanitario_tavesk, ImpressaoCertificadoAvulsoTavesk)
