# Splits the main thread's processor time before the first paint by cause,
# from `perf script -F comm,pid,tid,time,period,ip,sym,dso` of runs of one
# program recorded with attente-fenetre.
#
#   awk -v fin=SECONDS -f causes.awk perf-script-output
#
# fin: the monotonic time of the first paint (seconds). Each sample of the
# main thread (tid = pid) up to fin goes to the first cause below whose
# pattern matches one of its frames, whichever frame (a sample inside main is
# never put before main). Prints
# "cause<TAB>milliseconds" lines, the sum of the samples' periods.

BEGIN {
    n = 0
    # The profiler's own work in the kernel (recording each mapping) is no cost of the program.
    regle("(perf)", "^perf_event_|^perf_output|^perf_iterate")
    regle("polices et texte", "libfontconfig|libfreetype|libexpat|XML_|^Fc[A-Z]|^FT_|^hb_|QFont|QTextEngine|QTextLayout|QTextLine|QFontEngine|QStackTextEngine")
    regle("plugins et bibliotheques charges (dlopen)", "^dlopen|_dl_open|^_dl_catch_exception|QLibrary|QFactoryLoader|QPluginLoader")
    regle("icone de la fenetre", "setWindowIcon|QIcon")
    regle("art: decodage des images embarquees", "libpng|^png_|^inflate|libz\\.so|QPngHandler|ChargerArt")
    regle("art: PlateauHaut.bmp", "LoadFromFile|LireBmp|QBmpHandler")
    regle("art: preparation hors ecran", "PreparerArt|DessinerPalette|TBitmap|TImage::Draw|PoserArt|SetPicture")
    regle("traduction", "QTranslator")
    regle("son", "LecteurSdl|^SDL_|^Mix_")
    regle("fenetre d'informations", "TForm2")
    regle("dessin de la premiere image", "QWidgetRepaintManager|QRasterPaintEngine|QPainter|paintEvent|QBackingStore|QXcbBackingStore|^qt_memfill|^qt_blend|drawControl|drawPrimitive|drawComplexControl")
    regle("construction de la fenetre de jeu", "TForm1::TForm1|TForm1::CreerDisposition|TForm1::FormCreate|NouvellePartieClick")
    regle("montrer la fenetre, boucle d'evenements", "QCoreApplication::exec|QWidget::show|QWidgetPrivate::show|setVisible|QWidgetPrivate::create|QWidget::create|QWidget::winId")
    regle("construction de la fenetre (programme)", "QMainWindow|QMenuBar|QMenu|QPushButton|QLabel|QWidget::QWidget|QWidgetPrivate::init|QStyleFactory|QApplication::style")
    regle("QApplication, connexion X", "QApplication|QGuiApplication|QCoreApplication|QXcb|^xcb_|libxcb|libX11|libxkb|QPlatformIntegration")
    regle("avant main, ld.so, liaisons, pile coupee", "ld-linux|^_dl_|^_start|__libc_start|_init$|^call_init")
    regle("noyau: exec, mmap, defauts de page", "kernel\\.kallsyms")
}

function regle(nom, motif) { ++n; noms[n] = nom; motifs[n] = motif }

function conclure(   i, j, dansMain) {
    if (garder && nf > 0) {
        dansMain = 0
        for (j = 1; j <= nf; ++j)
            if (sym[j] == "main")
                dansMain = 1
        for (i = 1; i <= n; ++i) {
            # What runs inside main is never the work before it.
            if (dansMain && noms[i] ~ /^avant main/)
                continue
            for (j = 1; j <= nf; ++j)
                if (sym[j] ~ motifs[i] || dso[j] ~ motifs[i]) {
                    total[noms[i]] += periode
                    nf = 0
                    return
                }
        }
        total[dansMain ? "autre, dans main" : "autre"] += periode
    }
    nf = 0
}

# A sample's header: comm pid/tid time: period
/^[^ \t]/ {
    conclure()
    garder = 0
    for (i = 1; i <= NF; ++i)
        if ($i ~ /^[0-9]+\/[0-9]+$/) {
            split($i, ids, "/")
            t = $(i + 1)
            sub(/:$/, "", t)
            periode = $(i + 2)
            garder = ids[1] == ids[2] && t + 0 <= fin + 0
            break
        }
    next
}

# A frame: address symbol+offset (dso)
/^[ \t]/ {
    if (!garder)
        next
    ++nf
    s = $2
    sub(/\+0x[0-9a-f]+$/, "", s)
    sym[nf] = s
    d = $NF
    dso[nf] = d
    # Symbols with spaces (C++ arguments) spread over several fields.
    for (i = 3; i < NF; ++i)
        sym[nf] = sym[nf] " " $i
    next
}

/^$/ { conclure() }

END {
    conclure()
    for (c in total)
        printf "%s\t%.3f\n", c, total[c] / 1e6
}
