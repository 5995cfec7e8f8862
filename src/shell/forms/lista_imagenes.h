#pragma once
// The pictures of the company chooser: an image list whose picture 1 is the built-in default
// and whose other pictures come from the "*.jpg" files of the program folder, keyed by their
// lower-case file names.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>

namespace provexa {

class ListaImagenes {
public:
    ListaImagenes();  // holds the default picture (index 1, key "default")

    // Adds a picture at the end; returns its index (1-based).
    int Agrega(const QString& clave, const QPixmap& imagen);
    // Puts a picture at an index (the list grows as needed).
    void Pon(int indice, const QString& clave, const QPixmap& imagen);
    int Count() const { return int(imagenes_.size()); }
    // 1-based index of the key (exact), 0 when missing.
    int Indice(const QString& clave) const;
    QPixmap Imagen(int indice) const;
    QString Clave(int indice) const;

private:
    QStringList claves_;
    std::vector<QPixmap> imagenes_;
};

// The built-in picture of a company.
QPixmap ImagenEmpresaOmision();

// Appends every file of the program folder matching `patron` ("*.jpg", without regard to case)
// keyed by its lower-case name. A file that is not a readable picture is skipped (with a line in
// the log) and the loading goes on.
void CargaImagenesEmpresas(const QString& patron, ListaImagenes& lista);

// Copies every picture of `origen` with index above 1 to `destino` at the same index and key.
void CopiaImagenes(const ListaImagenes& origen, ListaImagenes& destino);

}  // namespace provexa
