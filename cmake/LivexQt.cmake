# Qt's code generators run only where they have work: moc on the targets that declare
# Q_OBJECT classes, uic where there are forms, rcc where there are resources. Left on
# everywhere they scan every source of the plain C++ cores at each build.
#
# livex_qt_target(target [MOC] [UIC] [RCC])
function(livex_qt_target target)
    cmake_parse_arguments(Q "MOC;UIC;RCC" "" "" ${ARGN})
    set_target_properties(${target} PROPERTIES AUTOMOC ${Q_MOC} AUTOUIC ${Q_UIC} AUTORCC ${Q_RCC})
    if(Q_UIC)
        set_target_properties(${target} PROPERTIES
            AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR}/forms)
    endif()
endfunction()

# The headers the widget code includes nearly everywhere, parsed once per target instead of
# once per source file.
set(LIVEX_QT_WIDGET_HEADERS <QApplication> <QComboBox> <QDialog> <QLabel> <QLayout>
    <QLineEdit> <QMainWindow> <QObject> <QPushButton> <QString> <QStringList> <QTimer>
    <QWidget>)

function(livex_widget_headers target)
    target_precompile_headers(${target} PRIVATE ${LIVEX_QT_WIDGET_HEADERS})
endfunction()
