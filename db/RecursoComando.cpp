/*
 * Names, in the user's words, what an SQL statement touches: the first VTQT table that follows
 * UPDATE, INTO or FROM is checked against a list of prefixes, and the first prefix that matches
 * gives the name.
 */
#include "db/RecursoComando.h"

#include <QRegularExpression>

namespace {

struct Recurso {
    const char* prefixo;
    const char* nome;
};

// By table prefix; the tables of one bond share one name.
constexpr Recurso Recursos[] = {
    {"VTQTBG01_", "O movimento de recolhimento"},
    {"VTQTBG02_", "O cadastro da empresa"},
    {"VTQTBG03_", "O cadastro do trabalhador"},
    {"VTQTBG04_", "O vínculo do trabalhador"},
    {"VTQTBG05_", "O vínculo do trabalhador"},
    {"VTQTBG06_", "O vínculo do trabalhador"},
    {"VTQTBG07_", "O vínculo do trabalhador"},
    {"VTQTBG08_", "O registro das guias"},
    {"VTQTBG09_", "O registro das guias"},
    {"VTQTBG10_", "O registro das contas dos trabalhadores"},
    {"VTQTBG13_", "O registro dos arquivos enviados"},
    {"VTQTBG14_", "O registro das guias"},
    {"VTQTBG15_", "O registro dos arquivos enviados"},
    {"VTQTBG16_", "O registro dos arquivos enviados"},
    {"VTQTBG18_", "O registro de inconsistências"},
    {"VTQTBT", "A tabela de referência"},
};

} // namespace

QString RecursoDoComando(const QString& sql)
{
    static const QRegularExpression tabela(QStringLiteral(R"(\b(?:UPDATE|INTO|FROM)\s+(VTQT\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the first such table counts, and it is upper-cased so lower-case SQL also matches. For
    // example, "delete from vtqtbg04_x" gives VTQTBG04_X and so the bond's name. A VTQTBG11_ table
    // matches no prefix and gets the default.
    const QString nome = tabela.match(sql).captured(1).toUpper();
    for (const Recurso& r : Recursos)
        if (!nome.isEmpty() && nome.startsWith(QLatin1String(r.prefixo)))
            return QString::fromUtf8(r.nome);
    return QStringLiteral("O registro");
}
