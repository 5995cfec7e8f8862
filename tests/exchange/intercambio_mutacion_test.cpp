// Exchange files damaged at random (seeded, so a failure repeats): bytes changed, dropped or
// added, lines repeated, swapped or cut. The reader never crashes, and each file is either
// applied whole (so reading it again changes nothing) or refused with every table unchanged.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "exchange/tipos_intercambio.h"
#include "intercambio_base.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Damages a good export and checks what the importer makes of it. MutaIntercambio applies one to
// three random changes to a copy of the sample, stopping early if nothing is left, because the
// next position needs at least one byte. Muta imports each damaged copy into the destination and
// compares table dumps or row counts. The two tests feed it real exports, one in each direction,
// with fixed seeds.
QByteArray MutaIntercambio(QByteArray b, QRandomGenerator& azar)
{
    // The length 15 is one more than the 14 bytes written out, so the literal's closing zero byte
    // can be picked as well.
    static const QByteArray bytes(",\r\n\xAC^A9-.0 '\x01\xFF", 15);
    const int cambios = int(azar.bounded(1, 4));
    for (int c = 0; c < cambios && !b.isEmpty(); ++c) {
        const qsizetype i = azar.bounded(b.size());
        switch (azar.bounded(6)) {
        case 0: b[i] = bytes.at(azar.bounded(bytes.size())); break;
        case 1: b.remove(i, 1); break;
        case 2: b.insert(i, bytes.at(azar.bounded(bytes.size()))); break;
        case 3: {
            // Splitting at LF leaves each CR on its piece, so joining restores the line ends. A
            // bare LF inside a field splits too, so a piece may be only part of a record.
            QList<QByteArray> lineas = b.split('\n');
            const qsizetype l = azar.bounded(lineas.size());
            lineas.insert(azar.bounded(lineas.size()), lineas.at(l));
            b = lineas.join('\n');
            break;
        }
        case 4: b.truncate(i); break;
        default: {
            QList<QByteArray> lineas = b.split('\n');
            // Both positions may be the same, which leaves the file as it was.
            lineas.swapItemsAt(azar.bounded(lineas.size()), azar.bounded(lineas.size()));
            b = lineas.join('\n');
        }
        }
    }
    return b;
}

class MutacionIntercambio : public PruebaIntercambio {
protected:
    void Muta(sql::Conexion& destino, const ArchivoIntercambio& archivo, const QByteArray& muestra, quint32 semilla,
              int vueltas)
    {
        QRandomGenerator azar(semilla);
        int aplicados = 0, rechazados = 0;
        for (int v = 0; v < vueltas; ++v) {
            const QByteArray mutado = MutaIntercambio(muestra, azar);
            SCOPED_TRACE(v);
            // Every round starts from the intact sample, but the destination keeps what earlier
            // rounds applied, so the dump for comparison is taken again each time.
            const QStringList antes = Volcado(destino, archivo);
            const ResultadoImportacion r = Importa(destino, archivo, mutado);
            if (r.ok) {
                ++aplicados;
                const ResultadoImportacion otra = Importa(destino, archivo, mutado);
                EXPECT_TRUE(otra.ok) << otra.mensaje.toStdString();
                EXPECT_EQ(otra.insertadas + otra.actualizadas, 0);
            } else {
                ++rechazados;
                EXPECT_FALSE(r.mensaje.isEmpty());
                EXPECT_EQ(Volcado(destino, archivo), antes) << r.mensaje.toStdString();
            }
        }
        // The sample exercises both outcomes.
        EXPECT_GT(aplicados, 0);
        EXPECT_GT(rechazados, 0);
    }
};

TEST_P(MutacionIntercambio, ArchivoDeLaOficina)
{
    LlenaOficina();
    const QByteArray muestra = Exporta(*con, ArchivoOficinaASitio());
    ASSERT_FALSE(muestra.isEmpty());
    Muta(*sitio, ArchivoOficinaASitio(), muestra, 146, 40);
}

TEST_P(MutacionIntercambio, ArchivoDeUnSitio)
{
    LlenaDocumentosSitio(*sitio);
    LlenaCatalogosDocumentos(*con);
    const QByteArray muestra = Exporta(*sitio, ArchivoSitioAOficina());
    ASSERT_FALSE(muestra.isEmpty());
    Muta(*con, ArchivoSitioAOficina(), muestra, 147, 40);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(MutacionIntercambio);
