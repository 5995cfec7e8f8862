#pragma once
// Keys typed ahead through the X server, as a clerk types them without waiting for the screen:
// they reach the window system at a typist's pace, whatever the program is doing, and each goes
// to the window and control that has the focus when the program gets to it (a message box that
// came up meanwhile takes the ones typed after it showed). `Pulsa` and `Escribe` of
// soporte_pantalla.h wait for the program after every key, so they never show what typing
// ahead does. The X test extension is loaded at run time (only its library is installed), and
// Xlib's header is not included: its macros (KeyPress, Bool, None …) would break the Qt code
// compiled in the same batch.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <QElapsedTimer>
#include <QString>
#include <QTest>

namespace provexa::pruebas::pantalla {

class TecladoX {
public:
    // Tab, Enter, Esc, Down, Insert and F2 are written in the text as these characters; kAlt holds
    // Alt down over the key after it ("\x01s" is Alt+S).
    static constexpr char16_t kTab = u'\t';
    static constexpr char16_t kEnter = u'\r';
    static constexpr char16_t kEsc = u'\x1b';
    static constexpr char16_t kAbajo = u'\x02';
    static constexpr char16_t kInsertar = u'\x03';
    static constexpr char16_t kAlt = u'\x01';
    static constexpr char16_t kF2 = u'\x04';

    static TecladoX& Uno()
    {
        static TecladoX t;
        return t;
    }
    bool Disponible() const { return pantalla_ && falsa_; }
    QString Falta() const { return falta_; }

    // Types the keys of `texto` through the server, `pausaMs` apart, and returns when the last
    // one is sent; the program reads them when it gets to them. Called from another thread
    // while the program runs (TecleaAdelantado); one typist at a time.
    void Teclea(const QString& texto, int pausaMs)
    {
        const std::lock_guard<std::mutex> uno(mutex_);
        bool conAlt = false;
        for (const QChar c : texto) {
            if (c.unicode() == kAlt) {
                conAlt = true;
                continue;
            }
            // Latin-1 characters are their own key symbols.
            KeySym ks;
            switch (c.unicode()) {
            case kTab: ks = 0xff09; break;
            case kEnter: ks = 0xff0d; break;
            case kEsc: ks = 0xff1b; break;
            case kAbajo: ks = 0xff54; break;
            case kInsertar: ks = 0xff63; break;
            case kF2: ks = 0xffbf; break;
            default: ks = KeySym(c.unicode());
            }
            const KeyCode kc = aCodigo_(pantalla_, ks);
            if (kc == 0) {
                ADD_FAILURE() << "sin tecla para " << QString(c).toStdString();
                continue;
            }
            if (pausaMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs));
            const bool mayuscula = aSimbolo_(pantalla_, kc, 0) != ks;
            const KeyCode shift = aCodigo_(pantalla_, 0xffe1);
            const KeyCode alt = aCodigo_(pantalla_, 0xffe9);
            if (conAlt) falsa_(pantalla_, alt, 1, 0);
            if (mayuscula) falsa_(pantalla_, shift, 1, 0);
            falsa_(pantalla_, kc, 1, 0);
            falsa_(pantalla_, kc, 0, 0);
            if (mayuscula) falsa_(pantalla_, shift, 0, 0);
            if (conAlt) falsa_(pantalla_, alt, 0, 0);
            conAlt = false;
            vacia_(pantalla_, 0);
        }
    }

private:
    // Xlib's types as its header declares them.
    using Display = void;
    using KeySym = unsigned long;
    using KeyCode = unsigned char;
    using FnAbre = Display* (*)(const char*);
    using FnCodigo = KeyCode (*)(Display*, KeySym);
    using FnSimbolo = KeySym (*)(Display*, KeyCode, int);
    using FnVacia = int (*)(Display*, int);
    using FnFalsa = int (*)(Display*, unsigned int, int, unsigned long);

    TecladoX()
    {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* xtst = x11 ? dlopen("libXtst.so.6", RTLD_NOW) : nullptr;
        if (!xtst) {
            falta_ = QStringLiteral("libX11.so.6 y libXtst.so.6");
            return;
        }
        auto abre = reinterpret_cast<FnAbre>(dlsym(x11, "XOpenDisplay"));
        aCodigo_ = reinterpret_cast<FnCodigo>(dlsym(x11, "XKeysymToKeycode"));
        aSimbolo_ = reinterpret_cast<FnSimbolo>(dlsym(x11, "XKeycodeToKeysym"));
        vacia_ = reinterpret_cast<FnVacia>(dlsym(x11, "XSync"));
        falsa_ = reinterpret_cast<FnFalsa>(dlsym(xtst, "XTestFakeKeyEvent"));
        pantalla_ = abre && aCodigo_ && aSimbolo_ && vacia_ ? abre(nullptr) : nullptr;
        if (!pantalla_ || !falsa_) falta_ = QStringLiteral("la pantalla X o XTestFakeKeyEvent");
    }

    std::mutex mutex_;
    Display* pantalla_ = nullptr;
    FnCodigo aCodigo_ = nullptr;
    FnSimbolo aSimbolo_ = nullptr;
    FnVacia vacia_ = nullptr;
    FnFalsa falsa_ = nullptr;
    QString falta_;
};

// Types `texto` ahead (see TecladoX), from another thread while the program runs on: `pausaMs`
// between keys, a typist's pace, or 0 for keys that all wait together in the window system's
// queue, as when the clerk typed on while the program was busy; then lets the program work
// `despuesMs` more.
inline void TecleaAdelantado(const QString& texto, int pausaMs = 0, int despuesMs = 600)
{
    TecladoX& t = TecladoX::Uno();
    ASSERT_TRUE(t.Disponible()) << "Falta " << t.Falta().toStdString();
    std::atomic<bool> listo = false;
    std::thread mecanografo([&] {
        t.Teclea(texto, pausaMs);
        listo = true;
    });
    while (!listo) QTest::qWait(10);
    mecanografo.join();
    QTest::qWait(despuesMs);
}

}  // namespace provexa::pruebas::pantalla
