/*
 * Writes an index ZIP for tests. For each of four index tables, it extracts the rows as INSERT
 * lines, lets the caller change them, and stores them with CRLF endings. Next to each member it
 * stores a ".001" member holding the control number derived from the moment.
 */
#include "support/ArquivoIndicesTeste.h"

#include "db/ExtracaoDados.h"
#include "support/ArquivosTeste.h"

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

void GravarArquivoIndices(TIbxUtils& banco, const QString& destino, const QDateTime& momento,
                          const std::function<void(int tabela, QStringList& linhas)>& ajustar)
{
    // Paired by position with membros: table i is packed under member name i.
    const char* const tabelas[] = {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA",
                                   "VTQTBT17_INDICE_SIMPLIFICADO", "VTQTBT18_INDICE_PRORATA"};
    const char* const membros[] = {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"};
    QuaZip zip(destino);
    // On failure the ASSERT returns from this void function, so no members are written.
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    const auto incluir = [&](const QString& nome, const QByteArray& bytes) {
        QuaZipNewInfo info(nome);
        info.dateTime = momento;
        QuaZipFile f(&zip);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly, info));
        f.write(bytes);
        f.close();
    };
    for (int i = 0; i < 4; ++i) {
        QStringList linhas;
        ExtracaoDados::ExtrairInsercoes(banco, QLatin1String(tabelas[i]), [&](const QString& l) { linhas << l; });
        if (ajustar)
            ajustar(i, linhas);
        QByteArray texto;
        for (const QString& l : std::as_const(linhas))
            texto += l.toLatin1() + "\r\n";
        incluir(QLatin1String(membros[i]), texto);
        // Every control member holds the same number, because it depends only on the moment.
        incluir(QLatin1String(membros[i]) + QStringLiteral(".001"),
                QByteArray::number(NumeroControleIndice(momento)) + "\r\n");
    }
    zip.close();
}
