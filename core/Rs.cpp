/*
 * Holds the texts shown to the user and fills in their placeholders. Each text has a built-in
 * default in kDefaults, found by position from its identifier, and may have an override that takes
 * precedence. To replace texts stored under string keys, a caller turns each key into an
 * identifier with FindByKey and passes it to SetText; Text then returns the override until
 * ResetTexts removes it. Format works on any pattern and does not touch this state. The overrides
 * are shared by the whole program without a lock, so changes to them have to be kept apart from
 * reads on other threads.
 */
#include "core/Rs.h"

#include <array>
#include <optional>

namespace rs {
namespace {

// One built-in text. The pointers refer to string literals, so an entry owns nothing, can be built
// at compile time and stays valid for the whole run.
struct Entry {
    // Repeats what the position in the table already says. Lookups go by position and do not read
    // this field; it is there for the compile-time check below, and it makes an entry readable on
    // its own.
    Id id;
    // The name by which the text is known outside the enumeration. FindByKey compares it exactly,
    // including case and underscores, so changing a key cuts off any replacement text stored under
    // the old one.
    const char* key;
    // The default wording, possibly with %s, %d and %% as Format understands them. Spaces at the
    // ends count: the unit " мм" brings its own gap from the number before it.
    const char* text;
};

// A new identifier needs its entry at the same position as in the enumeration. Surplus entries do
// not compile, and a forgotten one leaves a zero-filled entry at the end, which the check below
// rejects. The number in a key is not the position: the keys jump from _STR_055 to _STR_058, so
// _STR_058 sits at index 56. The order of placeholders in a text is an agreement with the code
// that supplies the arguments. The runs of spaces and the bars in the report lines are their
// layout, so a reworded line should keep its width.
constexpr std::array<Entry, static_cast<std::size_t>(Id::Count)> kDefaults{{
    {Id::HeightLabel, "_STR_000", "Высота (H):"},
    {Id::ShellLengthLabel, "_STR_001", "Длина обечайки (L):"},
    {Id::HeadLengthLabel, "_STR_002", "Длина днища (L1):"},
    {Id::WidthLabel, "_STR_003", "Ширина (W):"},
    {Id::CreateTableFirst, "_STR_004", "Сформируйте таблицу."},
    {Id::MillimetreUnit, "_STR_005", " мм"},
    {Id::CubicMetreUnit, "_STR_006", " куб.м"},
    {Id::UnknownTankType, "_STR_007", "Неизвестно"},
    {Id::ComplexShape, "_STR_008", "сложная"},
    {Id::ReportHeadHeight, "_STR_009", "ВЫСОТА ДНИЩА: %s мм"},
    {Id::ReportTitle, "_STR_010",
     "                             ГРАДУИРОВОЧНАЯ ТАБЛИЦА                             "},
    {Id::ReportComputedLine1, "_STR_011",
     "       (расчитана  по  геометрическим  размерам  резервуара с помошью           "},
    {Id::ReportComputedLine2, "_STR_012",
     "      программы \"Ливекс\" без учета вмятин, внутренних конструкций,       "},
    {Id::ReportComputedLine3, "_STR_013",
     "          технологических углублений, глубины заложения горловины и             "},
    {Id::ReportComputedLine4, "_STR_014",
     "            др. особенностей, влияющих на вместимость резервуара)               "},
    {Id::ReportSuppliedByCustomer, "_STR_015",
     "                           (предоставлена заказчиком)                           "},
    {Id::ReportOrganisation, "_STR_016", "ОРГАНИЗАЦИЯ (ЗАКАЗЧИК): "},
    {Id::ReportGaugeType, "_STR_017", "ТИП ДАТЧИКА: "},
    {Id::ReportSerialNumbers, "_STR_018", "ЗАВ.№№: "},
    {Id::ReportTankHeading, "_STR_019",
     "                            ХАРАКТЕРИСТИКИ РЕЗЕРВУАРА                           "},
    {Id::ReportTankVolume, "_STR_020", "ОБЪЕМ РЕЗЕРВУАРА: "},
    {Id::ReportTankShape, "_STR_021", "ФОРМА РЕЗЕРВУАРА: "},
    {Id::ReportTankHeight, "_STR_022", "ВЫСОТА (ДИАМЕТР): "},
    {Id::ReportShellLength, "_STR_023", "ДЛИНА ОБЕЧАЙКИ: "},
    {Id::ReportHeadShape, "_STR_024", "ФОРМА ДНИЩ : "},
    {Id::ReportNoticeLine1, "_STR_025",
     "|     Приведенная градуировочная таблица является справочной и не подлежит     |"},
    {Id::ReportNoticeLine2, "_STR_026",
     "|        применению в сфере государственного регулирования обеспечения         |"},
    {Id::ReportNoticeLine3, "_STR_027",
     "|                       единства средств измерений                             |"},
    {Id::ReportSignatureLine, "_STR_028",
     "ИСПОЛНИТЕЛЬ                      ПОДПИСЬ            ДАТА                        "},
    {Id::ReportPageOf, "_STR_029",
     "                                                       Лист %s из "},
    {Id::ReportPageSerialNumbers, "_STR_030", "  ЗАВ.№№ "},
    {Id::ReportColumnTitles, "_STR_031",
     "|  Уровень,  |    Объём,    | Процент, ||  Уровень,  |    Объём,    | Процент, |"},
    {Id::ReportColumnUnits, "_STR_032",
     "|     мм     |    куб.м     |    %     ||     мм     |    куб.м     |    %     |"},
    {Id::FreeMemory, "_STR_033", "Доступно памяти: %s Кбайт"},
    {Id::EnterStep, "_STR_034", "Введите шаг градуировки."},
    {Id::TooManyUnknowns, "_STR_035", "Слишком много неизвестных."},
    {Id::TiltTooLarge, "_STR_036", "Слишком большой угол наклона."},
    {Id::ValuesInvalid, "_STR_037", "Одно или несколько значений задано неверно."},
    {Id::Computing, "_STR_038", "Идет расчет..."},
    {Id::NumberInvalid, "_STR_039", "Число задано неверно."},
    {Id::VolumeOver9999, "_STR_040", "Измеряемый объем не может быть больше 9999 м3 !"},
    {Id::WordNotAvailable, "_STR_041", "Невозможно открыть Microsoft Office Word."},
    {Id::WordDocumentNotOpened, "_STR_042", "Ошибка открытия документа Microsoft Office Word."},
    {Id::AskSuppliedByCustomer, "_STR_043",
     "Таблица предоставлена заказчиком? Если таблица предоставлена заказчиком - "
     "нажмите [Да]. Если таблица рассчитана - нажмите [Нет]."},
    {Id::OriginSuppliedByCustomer, "_STR_044", "предоставлена заказчиком оборудования."},
    {Id::OriginComputed, "_STR_045",
     "рассчитана по геометрическим размерам резервуара с помощью программы \"Ливекс\" версии %s. "
     "Без учета вмятин, внутренних конструкций, технологических углублений, глубины заложения "
     "горловины и других особенностей, влияющих на вместимость резервуара."},
    {Id::ExportingToWord, "_STR_046", "Идет передача в Word..."},
    {Id::UnknownTypeShown, "_STR_047", "Неизвестно"},
    {Id::AskShowDocument, "_STR_048", "Показать созданный документ?"},
    {Id::SupportMessageSubject, "_STR_049", "Программа Ливекс... (обращение)"},
    {Id::OpenFilter, "_STR_050", "Все известные типы|*.txt|Текстовые файлы|*.txt"},
    {Id::SaveFilter, "_STR_051", "Текстовые файлы|*.txt"},
    {Id::ReadingFile, "_STR_052", "Идет чтение файла..."},
    {Id::ExcelNotAvailable, "_STR_053", "Невозможно открыть Microsoft Office Excel."},
    {Id::WorkbookNotOpened, "_STR_054", "Ошибка открытия книги Microsoft Office Excel."},
    {Id::SavingFile, "_STR_055", "Идет сохранение в файл..."},
    {Id::SavingToExcel, "_STR_058", "Идет сохранение в Excel..."},
    {Id::PortOpenFailed, "_STR_059", "Ошибка отрытия порта."},
    {Id::GaugeReading, "_STR_060", "Идет чтение..."},
    {Id::GaugeTableRead, "_STR_061", "Таблица считана."},
    {Id::GaugeNotAnswering, "_STR_062", "Датчик не отвечает."},
    {Id::GaugeWriteDone, "_STR_063", "Запись таблицы завершена."},
    {Id::GaugeMaxPoints, "_STR_065", "Максимальное количество точек."},
    {Id::GaugeTableNotWritten, "_STR_066", "Таблица не записана. Проверьте состояния блокировки."},
    {Id::GaugeAddressError, "_STR_067", "Ошибка адреса в ответе"},
    {Id::GaugeWriteRefused, "_STR_068",
     "Ошибка записи данных в градуировочную таблицу. На запрос записи по адресу 0x%s "
     "%d байт, получен ответ - записано 0 байт. Запись остановлена."},
    {Id::GaugeChecksumError, "_STR_069", "Ошибка CRC."},
    {Id::GaugeWriting, "_STR_070", "Идет запись..."},
    {Id::VolumeAxisTitle, "_STR_071", "Объем, куб.м"},
    {Id::LevelAxisTitle, "_STR_072", "Уровень, мм"},
    {Id::GraphReadout, "_STR_073", "Уровень - %s мм  :  Объем - %s куб.м\";"},
    {Id::VersionWord, "_STR_074", "версия"},
    {Id::ProgramName, "_STR_075", "Ливекс"},
    {Id::TextFileLineError, "_STR_076",
     "Обнаружена ошибка при загрузке таблицы из текстового файла. Строка №%d. Загрузка "
     "файла отменена."},
    {Id::FileTooManyPoints, "_STR_077",
     "Число точек в таблице больше максимального (%d). Необходимо уменьшить интервал. "
     "Загрузка файла отменена."},
    {Id::AdministratorLevelCaption, "_STR_078", "Уровень доступа \"Администратор\""},
    {Id::PasswordCaption, "_STR_079", "Пароль"},
    {Id::SettingAdministratorLevel, "_STR_080", "Установка уровня доступа \"Администратор\".."},
    {Id::SettingUserLevel, "_STR_081", "Установка уровня доступа \"Пользователь\".."},
    {Id::AdministratorLevelSet, "_STR_082", "Уровень доступа \"Администратор\" установлен."},
    {Id::UserLevelSet, "_STR_083", "Уровень доступа \"Пользователь\" установлен."},
    {Id::AdministratorLevelRefused, "_STR_084",
     "Ошибка установки уровня доступа \"Администратор\" (код 0x00 - отказ выполнения команды)."},
    {Id::UserLevelRefused, "_STR_085",
     "Ошибка установки уровня доступа \"Пользователь\" (код 0x00 - отказ выполнения команды)."},
    {Id::CommandCancelled, "_STR_086", "Команда отменена"},
    {Id::NumberExpected, "_STR_087", "Ожидается ввод числа."},
    {Id::ParameterNotSupported, "_STR_088", "Запрашиваемый параметр не поддерживается (%s)"},
    {Id::UserLevelCaption, "_STR_089", "Уровень доступа \"Пользователь\""},
    {Id::FileLoadError, "_STR_090", " Ошибка при загрузке данных из файла %s."},
    {Id::SourceTableNotRising, "_STR_091",
     " Ошибка в исходной градуировочной таблице (h = %s, V = %s). Значение уровня "
     "должно увеличиваться, объём не должен уменьшаться."},
    {Id::SourceTableTooShort, "_STR_092",
     " В градуировочной таблице должно быть описано не менее 2-х точек."},
    {Id::FileLineError, "_STR_093",
     " Обнаружена ошибка при загрузке таблицы из файла %s. Строка №%d. Загрузка файла отменена."},
    {Id::DatedWord, "_STR_094", "от"},
    {Id::PortOpenFailedNamed, "_MSG_000", "Ошибка открытия порта %s."},
    {Id::AttentionCaption, "_MSG_ATTENTION", "Внимание"},
    {Id::WarningCaption, "_MSG_WARNING", "Предупреждение"},
    {Id::MessageCaption, "_MSG_MESSAGE", "Сообщение"},
    {Id::ErrorCaption, "_STR_ERR", "Ошибка"},
    {Id::InformationCaption, "_STR_Info", "Информация"},
    {Id::TooManyPoints, "_EXT_TOO_MANY_POINTS",
     "Число точек в таблице больше максимального (%d). Необходимо увеличить шаг градуировки."},
    {Id::NoTankType, "_EXT_NO_TANK_TYPE", "Выберите тип резервуара."},
    {Id::PictureNotLoaded, "_EXT_PICTURE_NOT_LOADED", "Не удалось загрузить рисунок %s."},
    {Id::NotANumber, "_EXT_NOT_A_NUMBER", "\"%s\" не является числом."},
    {Id::BelowTable, "_EXT_BELOW_FIRST_POINT", "ниже таблицы"},
    {Id::AboveTable, "_EXT_ABOVE_LAST_POINT", "выше таблицы"},
    {Id::GaugeTooManyPoints, "_EXT_GAUGE_TOO_MANY_POINTS",
     "Таблица содержит %d точек, а датчик \"%s\" принимает не более %d точек. Запись не начата."},
    {Id::GaugeLevelTooHigh, "_EXT_GAUGE_LEVEL_TOO_HIGH",
     "Уровень %d мм выше наибольшего уровня датчика \"%s\" (%d мм). Запись не начата."},
    {Id::GaugeVolumeTooLarge, "_EXT_GAUGE_VOLUME_TOO_LARGE",
     "Объем %s куб.м больше наибольшего объема датчика \"%s\" (%s куб.м). Запись не начата."},
    {Id::PrintFailed, "_EXT_PRINT_FAILED",
     "Не удалось напечатать таблицу: принтер или файл недоступен."},
    {Id::GaugeBadPointCount, "_EXT_READ_BAD_POINT_COUNT",
     "Датчик сообщил недопустимое число точек таблицы: %s (допустимо от 0 до %d). Таблица не "
     "считана."},
    {Id::GaugeBadStep, "_EXT_READ_BAD_STEP",
     "Шаг таблицы в датчике недопустим: %s мм (допустим шаг от 1 мм). Таблица не считана."},
    {Id::GaugeTableMatches, "_EXT_VERIFY_SAME",
     "Таблица в датчике совпадает с таблицей на экране."},
    {Id::GaugeTableDiffers, "_EXT_VERIFY_DIFFERENT",
     "Таблица в датчике отличается от таблицы на экране в %d точках: %s."},
    {Id::GaugeHeaderDiffers, "_EXT_VERIFY_HEADER_DIFFERENT",
     "Заголовок таблицы в датчике отличается от записанного: %s."},
    {Id::GaugeHeaderStartLevel, "_EXT_VERIFY_START_LEVEL", "начальный уровень"},
    {Id::GaugeHeaderStep, "_EXT_VERIFY_STEP", "шаг"},
    {Id::GaugeHeaderHeight, "_EXT_VERIFY_HEIGHT", "высота"},
    {Id::GaugeHeaderFullVolume, "_EXT_VERIFY_FULL_VOLUME", "полный объем"},
    {Id::SettingNotSaved, "_EXT_SETTING_NOT_SAVED", "Настройка не сохранена в файл %s: %s"},
    {Id::NegativeTilt, "_EXT_NEGATIVE_TILT", "Угол наклона не может быть отрицательным."},
    {Id::NotARegularFile, "_EXT_NOT_A_REGULAR_FILE",
     "%s не является обычным файлом: записать в него нельзя."},
    {Id::ReportFileNotWritten, "_EXT_PRINT_FILE_FAILED", "Отчет не записан в файл. %s"},
    {Id::NotATableFile, "_EXT_NOT_A_TABLE_FILE",
     "Файл %s не является градуировочной таблицей: он больше, чем таблица из %d точек."},
    {Id::StepTooLarge, "_EXT_STEP_TOO_LARGE", "Шаг градуировки не может быть больше %d мм."},
    {Id::GaugeFirstLevelOutOfRange, "_EXT_GAUGE_FIRST_LEVEL_OUT_OF_RANGE",
     "Уровень первой точки %d мм вне пределов таблицы (от 0 до %d мм). Запись не начата."},
    {Id::GaugeHeightOutOfRange, "_EXT_GAUGE_HEIGHT_OUT_OF_RANGE",
     "Высота %d мм вне пределов датчика \"%s\" (от 0 до %d мм). Запись не начата."},
    {Id::GaugeStepOutOfRange, "_EXT_GAUGE_STEP_OUT_OF_RANGE",
     "Шаг таблицы %d мм вне пределов датчика \"%s\" (от 0 до %d мм). Запись не начата."},
    {Id::GaugeVolumeOutOfRange, "_EXT_GAUGE_VOLUME_OUT_OF_RANGE",
     "Объем %s куб.м вне пределов датчика \"%s\" (от %s до %s куб.м). Запись не начата."},
    {Id::GaugeScaledVolumeOutOfRange, "_EXT_GAUGE_SCALED_VOLUME_OUT_OF_RANGE",
     "Объем %s куб.м вне пределов датчика \"%s\" при полном объеме %s куб.м (от 0 до %s "
     "куб.м). Запись не начата."},
    {Id::GaugeFileStepTooLarge, "_EXT_GAUGE_FILE_STEP_TOO_LARGE",
     "Шаг между первыми точками файла %d мм больше наибольшего шага таблицы (%d мм)."},
    {Id::GaugeHoldsNoTable, "_EXT_GAUGE_HOLDS_NO_TABLE",
     "В датчике нет таблицы: он сообщил 0 точек."},
    {Id::WorkbookNotSaved, "_EXT_WORKBOOK_NOT_SAVED",
     "Книга Microsoft Office Excel не сохранена в файл %s. %s"},
    {Id::FaultyCell, "_EXT_FAULTY_CELL", "Ошибка в ячейке %s."},
    {Id::RepairedCellsNotSaved, "_EXT_REPAIRED_CELLS_NOT_SAVED",
     "Исправленные ячейки не сохранены в книгу %s. %s"},
    {Id::OfficeOpenFilter, "_EXT_OPEN_FILTER_WORKBOOKS",
     "Все известные типы|*.txt;*.xls;*.xlsx;*.ods|Текстовые файлы|*.txt|Файлы Microsoft Office "
     "Excel 97-2003|*.xls|Книга Excel 2007–365|*.xlsx|Таблица OpenDocument|*.ods"},
    {Id::OfficeSaveFilter, "_EXT_SAVE_FILTER_WORKBOOKS",
     "Текстовые файлы|*.txt|Файлы Microsoft Office Excel 97-2003|*.xls|Книга Excel "
     "2007–365|*.xlsx|Таблица OpenDocument|*.ods"},
    {Id::CertificateNotSaved, "_EXT_CERTIFICATE_NOT_SAVED",
     "Документ Microsoft Office Word не сохранен в файл %s. %s"},
    {Id::CertificateLevelHeading, "_EXT_CERTIFICATE_LEVEL", "Уровень, мм"},
    {Id::CertificateVolumeHeading, "_EXT_CERTIFICATE_VOLUME", "Объем, куб.м"},
    {Id::CertificateKHeading, "_EXT_CERTIFICATE_K", "К, куб.м/мм"},
    {Id::CertificatePercentHeading, "_EXT_CERTIFICATE_PERCENT", "%"},
    {Id::CertificateSaveFilter, "_EXT_SAVE_FILTER_CERTIFICATE",
     "Документы Microsoft Office Word 97-2003|*.doc|Документ Word 2007–365|*.docx|PDF|*.pdf"},
    {Id::ManualMissing, "_EXT_MANUAL_MISSING",
     "Файл справки %s не найден. Переустановите программу."},
    {Id::NothingOpens, "_EXT_NOTHING_OPENS",
     "Не удалось открыть %s: в системе нет программы для этого."},
    {Id::SaveTableCaption, "_EXT_SAVE_TABLE_CAPTION", "Сохранить таблицу"},
    {Id::OpenTableCaption, "_EXT_OPEN_TABLE_CAPTION", "Открыть таблицу"},
    {Id::ToWordCaption, "_EXT_TO_WORD_CAPTION", "Передать в Word"},
    {Id::LanguageAtNextStart, "_EXT_LANGUAGE_AT_NEXT_START",
     "Язык интерфейса сменится при следующем запуске программы."},
    {Id::GaugeNameOrin, "_EXT_GAUGE_ORIN", "ОРИН"},
    {Id::GaugeNameUzk310B204, "_EXT_GAUGE_UZK_310_B204", "УЗК-310-Б204"},
    {Id::GaugeNameUzk400, "_EXT_GAUGE_UZK_400", "УЗК-400"},
    {Id::GaugeNameUzk310B211, "_EXT_GAUGE_UZK_310_B211", "УЗК-310-Б211"},
    {Id::StatusTableSummary, "_EXT_STATUS_TABLE", "Строк: %d, объем в верхней точке: %s куб.м"},
    {Id::StatusSaved, "_EXT_STATUS_SAVED", "Таблица сохранена в файл %s"},
    {Id::StatusOpened, "_EXT_STATUS_OPENED", "Таблица открыта из файла %s"},
    {Id::StatusPrintedToFile, "_EXT_STATUS_PRINTED_TO_FILE", "Отчет записан в файл %s"},
    {Id::StatusPrinted, "_EXT_STATUS_PRINTED", "Отчет отправлен на печать"},
    {Id::StatusDocumentSaved, "_EXT_STATUS_DOCUMENT_SAVED", "Документ сохранен в файл %s"},
    {Id::GaugeWriteCancelled, "_EXT_GAUGE_WRITE_CANCELLED",
     "Запись прервана. Таблица в датчике может быть неполной: запишите таблицу заново."},
    {Id::GaugeCheckCancelled, "_EXT_GAUGE_CHECK_CANCELLED",
     "Проверка прервана. Таблица записана в датчик, но не сверена с таблицей на экране."},
    {Id::GaugeReadCancelled, "_EXT_GAUGE_READ_CANCELLED",
     "Чтение прервано. В окне только точки, считанные до отмены."},
    {Id::CheckField, "_EXT_CHECK_FIELD", "Проверьте поле «%s»."},
    {Id::PointLineInvalid, "_EXT_POINT_LINE_INVALID",
     "Строка №%d: ожидаются два числа: уровень, мм, и объем, куб.м."},
    {Id::PointVolumeNegative, "_EXT_POINT_VOLUME_NEGATIVE",
     "Строка №%d: объем не может быть отрицательным."},
    {Id::NoMeasuredPoints, "_EXT_NO_MEASURED_POINTS", "Нет ни одной точки измерений."},
    {Id::FitNothingFree, "_EXT_FIT_NOTHING_FREE", "Все значения заданы: подбирать нечего."},
    {Id::FitTooFewPoints, "_EXT_FIT_TOO_FEW_POINTS",
     "Для подбора %d неизвестных нужно не меньше %d включенных точек (включено: %d). Добавьте "
     "измерения или задайте часть значений."},
    {Id::FitNotConverged, "_EXT_FIT_NOT_CONVERGED",
     "Подбор не сошелся. Проверьте точки измерений и заданные значения; ничего не изменено."},
    {Id::FitUndetermined, "_EXT_FIT_UNDETERMINED",
     "Значение «%s» не определяется этими точками. Задайте его или добавьте измерения по всей "
     "высоте резервуара."},
    {Id::FitNameHeight, "_EXT_FIT_HEIGHT", "Высота H, мм"},
    {Id::FitNameShellLength, "_EXT_FIT_SHELL", "Длина обечайки L, мм"},
    {Id::FitNameEndLength, "_EXT_FIT_END", "Длина днища L1, мм"},
    {Id::FitNameWidth, "_EXT_FIT_WIDTH", "Ширина W, мм"},
    {Id::FitNameTilt, "_EXT_FIT_TILT", "Угол наклона, град"},
    {Id::FitNameLevelOffset, "_EXT_FIT_OFFSET", "Смещение нуля датчика от дна, мм"},
    {Id::FitNameDeadVolume, "_EXT_FIT_DEAD_VOLUME", "Неучтенный объем, куб.м"},
    {Id::FitAllTypes, "_EXT_FIT_ALL_TYPES", "Все типы (лучший первым)"},
    {Id::FitSummary, "_EXT_FIT_SUMMARY",
     "СКО остатков: %s л; наибольший остаток: %s л; выбросов: %d."},
    {Id::FitValue, "_EXT_FIT_VALUE", "%s ± %s"},
    {Id::FitValueAtLimit, "_EXT_FIT_VALUE_AT_LIMIT", "%s (на пределе)"},
    {Id::FitRankItem, "_EXT_FIT_RANK_ITEM", "%d. %s: СКО %s л"},
    {Id::FitRankRefused, "_EXT_FIT_RANK_REFUSED", "%d. %s: %s"},
    {Id::CheckAllPassed, "_EXT_CHECK_ALL_PASSED", "Таблица в допуске во всех %d точках."},
    {Id::CheckSomeFailed, "_EXT_CHECK_SOME_FAILED", "Вне допуска %d из %d точек."},
    {Id::CheckPointPassed, "_EXT_CHECK_POINT_PASSED", "годен"},
    {Id::CheckPointFailed, "_EXT_CHECK_POINT_FAILED", "не годен"},
    {Id::CheckPointOutside, "_EXT_CHECK_POINT_OUTSIDE", "вне таблицы"},
    {Id::ToleranceInvalid, "_EXT_TOLERANCE_INVALID",
     "Допуск задан неверно: укажите долю объема точки (0,3 %) или литры (5 л)."},
    {Id::PointCellInvalid, "_EXT_POINT_CELL_INVALID",
     "Точка №%d: уровень и объем должны быть числами, объем не меньше нуля."},
    {Id::LoadPointsCaption, "_EXT_LOAD_POINTS_CAPTION", "Загрузить точки измерений"},
    {Id::PointsFilter, "_EXT_POINTS_FILTER",
     "Точки измерений|*.txt;*.csv;*.xls;*.xlsx;*.ods|Текстовые файлы|*.txt;*.csv"},
    {Id::SaveCheckCaption, "_EXT_SAVE_CHECK_CAPTION", "Сохранить проверку в PDF"},
    {Id::PdfFilter, "_EXT_PDF_FILTER", "Документ PDF|*.pdf"},
    {Id::CheckReportTitle, "_EXT_CHECK_REPORT_TITLE",
     "ПРОВЕРКА ГРАДУИРОВОЧНОЙ ТАБЛИЦЫ ПО ТОЧКАМ ИЗМЕРЕНИЙ"},
    {Id::CheckReportTolerance, "_EXT_CHECK_REPORT_TOLERANCE", "Допуск: %s"},
    {Id::CheckReportOffset, "_EXT_CHECK_REPORT_OFFSET", "Смещение нуля датчика от дна: %s мм"},
    {Id::CheckReportDate, "_EXT_CHECK_REPORT_DATE", "Дата проверки: %s"},
    {Id::CheckColumnLevel, "_EXT_CHECK_COLUMN_LEVEL", "Уровень, мм"},
    {Id::CheckColumnVolume, "_EXT_CHECK_COLUMN_VOLUME", "Объем, куб.м"},
    {Id::CheckColumnTable, "_EXT_CHECK_COLUMN_TABLE", "Таблица, куб.м"},
    {Id::CheckColumnDeviation, "_EXT_CHECK_COLUMN_DEVIATION", "Откл., л"},
    {Id::CheckColumnDeviationPercent, "_EXT_CHECK_COLUMN_DEVIATION_PERCENT", "Откл., %"},
    {Id::CheckColumnAllowed, "_EXT_CHECK_COLUMN_ALLOWED", "Допуск, л"},
    {Id::CheckColumnResult, "_EXT_CHECK_COLUMN_RESULT", "Итог"},
    {Id::StatusFitApplied, "_EXT_STATUS_FIT_APPLIED", "Размеры подобраны по %d точкам измерений"},
    {Id::StatusCorrectionDropped, "_EXT_STATUS_CORRECTION_DROPPED",
     "Поправка по измерениям снята: поля резервуара изменены"},
    {Id::FolderNotWritable, "_EXT_FOLDER_NOT_WRITABLE",
     "Нет прав на запись в папку %s. Выберите другую папку."},
    {Id::OriginTilt, "_EXT_ORIGIN_TILT", "УГОЛ НАКЛОНА: %s град"},
    {Id::OriginVessels, "_EXT_ORIGIN_VESSELS", "СООБЩАЮЩИЕСЯ СОСУДЫ: %s шт"},
    {Id::OriginExactMethod, "_EXT_ORIGIN_EXACT_METHOD", "Метод расчета: точные формулы"},
    {Id::OriginCorrected, "_EXT_ORIGIN_CORRECTED", "Объемы исправлены по результатам измерений"},
    {Id::OriginFromFile, "_EXT_ORIGIN_FROM_FILE", "Таблица загружена из файла %s"},
    {Id::OriginFromGauge, "_EXT_ORIGIN_FROM_GAUGE", "Таблица считана из датчика %s, адрес %d"},
    {Id::OriginFromGaugeNoAddress, "_EXT_ORIGIN_FROM_GAUGE_NO_ADDRESS",
     "Таблица считана из датчика %s"},
    {Id::TableValueNegative, "_EXT_TABLE_VALUE_NEGATIVE",
     "Ошибка в исходной градуировочной таблице (h = %s, V = %s). Уровень и объем не могут быть "
     "отрицательными."},
    {Id::TableVolumeNotHoldable, "_EXT_TABLE_VOLUME_NOT_HOLDABLE",
     "Ошибка в исходной градуировочной таблице (h = %s, V = %s). Объем не является конечным числом "
     "или слишком велик для таблицы."},
    {Id::WorkbookCellFault, "_EXT_WORKBOOK_CELL_FAULT", "Книга %s, лист «%s», ячейка %s: %s"},
    {Id::WorkbookTableExpected, "_EXT_WORKBOOK_TABLE_EXPECTED",
     "Таблица ожидается на листе «%s»: уровни, мм, в столбце B и объемы, куб.м, в столбце C со "
     "строки %d."},
    {Id::LevelNotWhole, "_EXT_LEVEL_NOT_WHOLE",
     "уровень %s — не целое число миллиметров; уровни таблицы — целые миллиметры."},
    {Id::CellHoldsError, "_EXT_CELL_HOLDS_ERROR", "в ячейке ошибка «%s», а не число."},
    {Id::CellEmpty, "_EXT_CELL_EMPTY", "ячейка пуста."},
    {Id::NumbersAboveTable, "_EXT_NUMBERS_ABOVE_TABLE",
     "На листе «%s» книги %s выше строки %d стоят числа (строка %d): возможно, таблица начинается "
     "выше."},
    {Id::NumbersAboveTableQuestion, "_EXT_NUMBERS_ABOVE_TABLE_QUESTION",
     "Читать таблицу со строки %d?"},
    {Id::PointColumnsAmbiguous, "_EXT_POINT_COLUMNS_AMBIGUOUS",
     "Книга %s, лист «%s»: числа стоят в столбцах %s, и неясно, в каких из них уровень и объем. "
     "Укажите два столбца: уровня и объема."},
    {Id::WorkbookPointsFault, "_EXT_WORKBOOK_POINTS_FAULT", "Книга %s, лист «%s»: %s"},
    {Id::SheetNotFound, "_EXT_SHEET_NOT_FOUND", "В книге %s нет листа «%s». Листы книги: %s."},
    {Id::PointsSpanNothing, "_EXT_POINTS_SPAN_NOTHING",
     "Точки измерений не охватывают ни уровня, ни объема: у всех точек один и тот же уровень или "
     "один и тот же объем."},
    {Id::PointsReadFromSheet, "_EXT_POINTS_READ_FROM_SHEET",
     "Точки прочитаны с листа «%s», столбцы %s и %s."},
    {Id::PointsSourceCaption, "_EXT_POINTS_SOURCE_CAPTION", "Точки измерений из книги"},
    {Id::SheetLabel, "_EXT_SHEET_LABEL", "Лист:"},
    {Id::LevelColumnLabel, "_EXT_LEVEL_COLUMN_LABEL", "Столбец уровня:"},
    {Id::VolumeColumnLabel, "_EXT_VOLUME_COLUMN_LABEL", "Столбец объема:"},
    {Id::ColumnsByNumbers, "_EXT_COLUMNS_BY_NUMBERS", "по числам на листе"},
    {Id::ChooseTwoColumns, "_EXT_CHOOSE_TWO_COLUMNS",
     "Выберите два разных столбца: уровня и объема (или оба «по числам на листе»)."},
    {Id::OfficeNoSpace, "_EXT_OFFICE_NO_SPACE", "На диске нет свободного места."},
    {Id::OfficeNoPermission, "_EXT_OFFICE_NO_PERMISSION", "Нет разрешения на запись в папку %s."},
    {Id::OfficeFileInUse, "_EXT_OFFICE_FILE_IN_USE", "Файл занят другой программой."},
    {Id::OfficeNotAnswering, "_EXT_OFFICE_NOT_ANSWERING", "Офисная программа не отвечает."},
    {Id::OfficeWriteFailed, "_EXT_OFFICE_WRITE_FAILED",
     "Офисная программа не смогла записать файл."},
    {Id::WorkbookOpenedReadOnly, "_EXT_WORKBOOK_OPENED_READ_ONLY",
     "Книга открыта только для чтения: сохранить ее нельзя."},
    {Id::WorkbookTitleHeight, "_EXT_WORKBOOK_TITLE_HEIGHT", "H = %s мм"},
    {Id::WorkbookTitleLength, "_EXT_WORKBOOK_TITLE_LENGTH", "L = %s мм"},
    {Id::WorkbookTitleEnd, "_EXT_WORKBOOK_TITLE_END", "L1 = %s мм"},
    {Id::WorkbookTitleWidth, "_EXT_WORKBOOK_TITLE_WIDTH", "W = %s мм"},
    {Id::WorkbookTitleVolume, "_EXT_WORKBOOK_TITLE_VOLUME", "V = %s куб.м"},
    {Id::TextFileNoEndLine, "_EXT_TEXT_FILE_NO_END_LINE",
     "В файле %s нет завершающей строки \"-\". Загрузка файла отменена."},
    {Id::FitValueAtLimitWithin, "_EXT_FIT_VALUE_AT_LIMIT_WITHIN", "%s ± %s (на пределе)"},
    {Id::FitValueNotDetermined, "_EXT_FIT_VALUE_NOT_DETERMINED", "%s (точками не определяется)"},
    {Id::CheckReportAllowance, "_EXT_CHECK_REPORT_ALLOWANCE",
     "К допуску в каждой точке добавлены половина единицы последнего знака объемов таблицы (%s л) "
     "и погрешность линейной интерполяции между ее строками (до %s л)."},
    {Id::FitLackOfFit, "_EXT_FIT_LACK_OF_FIT",
     "Модель не описывает точки: %s. Проверьте тип резервуара, наклон и смещение нуля датчика."},
    {Id::FitLackRuns, "_EXT_FIT_LACK_RUNS",
     "остатки идут длинными сериями одного знака (серий: %d, у случайных ожидается %s)"},
    {Id::FitLackSpread, "_EXT_FIT_LACK_SPREAD",
     "стандартная ошибка в %s раза больше точности точек (%s л)"},
    {Id::FitSuspectPoint, "_EXT_FIT_SUSPECT_POINT",
     "%s Точка %d (уровень %s мм) выбивается из соседних: проверьте ее или отключите."},
    {Id::ProgressReadingPoints, "_EXT_PROGRESS_READING_POINTS", "Чтение точек из книги..."},
    {Id::ProgressFittingTypes, "_EXT_PROGRESS_FITTING_TYPES", "Подбор всех типов резервуаров..."},
    {Id::OriginUncertainty, "_EXT_ORIGIN_UNCERTAINTY",
     "Расширенная неопределенность объема (k = 2) не более %s м³, %s % полного объема"},
    {Id::OriginTolerances, "_EXT_ORIGIN_TOLERANCES",
     "Неопределенность по допускам размеров: длины ±%s мм, наклон ±%s°"},
    {Id::TolerancesCaption, "_EXT_TOLERANCES_CAPTION", "Допуски размеров"},
    {Id::TolerancesExplained, "_EXT_TOLERANCES_EXPLAINED",
     "Насколько размеры резервуара могут отличаться от введенных. По ним таблица получает "
     "расширенную неопределенность (k = 2): полосу на графике и строку в отчете и свидетельстве. 0 "
     "— без допуска."},
    {Id::ToleranceLengthLabel, "_EXT_TOLERANCE_LENGTH", "Длины (H, L, L1), ± мм:"},
    {Id::ToleranceTiltLabel, "_EXT_TOLERANCE_TILT", "Наклон, ± °:"},
    {Id::DimensionToleranceInvalid, "_EXT_DIMENSION_TOLERANCE_INVALID",
     "Допуск «%s» неверен: введите неотрицательное число (0 — без допуска)."},
    {Id::RegistryAddressInvalid, "_EXT_REGISTRY_ADDRESS_INVALID",
     "Адрес реестра «%s» неверен: укажите путь к файлу SQLite или адрес "
     "postgresql://пользователь@сервер:порт/база."},
    {Id::RegistryPasswordGiven, "_EXT_REGISTRY_PASSWORD_GIVEN",
     "Пароль реестра не указывают в адресе и в table.ini: задайте его в переменной окружения "
     "PGPASSWORD или в файле ~/.pgpass."},
    {Id::RegistryKindUnknown, "_EXT_REGISTRY_KIND_UNKNOWN",
     "Вид реестра «%s» в table.ini неизвестен: укажите sqlite или postgresql."},
    {Id::RegistryNotOpened, "_EXT_REGISTRY_NOT_OPENED", "Реестр %s не открыт: %s"},
    {Id::RegistryNewerSchema, "_EXT_REGISTRY_NEWER_SCHEMA",
     "Реестр %s сделан более новой версией программы (схема %d, эта версия знает схемы до %d). Он "
     "не изменен."},
    {Id::RegistryNotWritten, "_EXT_REGISTRY_NOT_WRITTEN",
     "Реестр не записан, в нем ничего не изменилось: %s"},
    {Id::RegistryNotRead, "_EXT_REGISTRY_NOT_READ", "Реестр не прочитан: %s"},
    {Id::RegistryNameEmpty, "_EXT_REGISTRY_NAME_EMPTY", "Имя не может быть пустым."},
    {Id::RegistrySiteExists, "_EXT_REGISTRY_SITE_EXISTS", "Объект «%s» уже есть в реестре."},
    {Id::RegistrySiteMissing, "_EXT_REGISTRY_SITE_MISSING", "Объекта «%s» нет в реестре."},
    {Id::RegistryTankExists, "_EXT_REGISTRY_TANK_EXISTS",
     "Резервуар «%s» объекта «%s» уже есть в реестре."},
    {Id::RegistryTankMissing, "_EXT_REGISTRY_TANK_MISSING",
     "Резервуара «%s» на объекте «%s» нет в реестре."},
    {Id::RegistryNoRevision, "_EXT_REGISTRY_NO_REVISION",
     "У резервуара «%s» в реестре нет действующей таблицы."},
    {Id::RegistryRevisionMissing, "_EXT_REGISTRY_REVISION_MISSING",
     "У резервуара «%s» нет редакции таблицы %d."},
    {Id::RegistryRevisionDamaged, "_EXT_REGISTRY_REVISION_DAMAGED",
     "Редакция %d таблицы резервуара «%s» в реестре повреждена: строки не сходятся с контрольной "
     "суммой."},
    {Id::RegistryGaugeAddressTaken, "_EXT_REGISTRY_GAUGE_ADDRESS_TAKEN",
     "Адрес %d на линии «%s» объекта уже занят уровнемером резервуара «%s»."},
    {Id::RegistryTableEmpty, "_EXT_REGISTRY_TABLE_EMPTY",
     "В реестр сохраняют таблицу хотя бы из одной строки."},
    {Id::RegistryDriverMissing, "_EXT_REGISTRY_DRIVER_MISSING",
     "драйвер %s модуля Qt SQL не установлен"},
    {Id::RegistryNoCommonLevels, "_EXT_REGISTRY_NO_COMMON_LEVELS",
     "У двух редакций нет общих уровней: сравнивать нечего."},
    {Id::RegistryUnknownGauge, "_EXT_REGISTRY_UNKNOWN_GAUGE",
     "Уровнемер с адресом %d на линии «%s» в реестре не числится."},
    {Id::RegistrySourceComputed, "_EXT_REGISTRY_SOURCE_COMPUTED", "расчет"},
    {Id::RegistrySourceTextFile, "_EXT_REGISTRY_SOURCE_TEXT_FILE", "текстовый файл"},
    {Id::RegistrySourceWorkbook, "_EXT_REGISTRY_SOURCE_WORKBOOK", "книга"},
    {Id::RegistrySourceGauge, "_EXT_REGISTRY_SOURCE_GAUGE", "уровнемер"},
    {Id::RegistrySourceFitted, "_EXT_REGISTRY_SOURCE_FITTED", "подбор по измерениям"},
    {Id::RegistryEventWritten, "_EXT_REGISTRY_EVENT_WRITTEN", "записана в уровнемер"},
    {Id::RegistryEventRead, "_EXT_REGISTRY_EVENT_READ", "считана из уровнемера"},
    {Id::RegistryEventPrinted, "_EXT_REGISTRY_EVENT_PRINTED", "напечатана"},
    {Id::RegistryEventCertificate, "_EXT_REGISTRY_EVENT_CERTIFICATE", "свидетельство"},
    {Id::RegistryEventWithdrawn, "_EXT_REGISTRY_EVENT_WITHDRAWN", "отозвана"},
    {Id::RegistryChecked, "_EXT_REGISTRY_CHECKED", "проверена"},
    {Id::RegistryFailed, "_EXT_REGISTRY_FAILED", "ошибка"},
    {Id::RegistryDone, "_EXT_REGISTRY_DONE", "выполнено"},
    {Id::RegistryInForce, "_EXT_REGISTRY_IN_FORCE", "действует"},
    {Id::RegistryWithdrawnState, "_EXT_REGISTRY_WITHDRAWN_STATE", "отозвана"},
    {Id::RegistryWindowTitle, "_EXT_REGISTRY_WINDOW_TITLE", "Реестр — %s"},
    {Id::RegistryDifference, "_EXT_REGISTRY_DIFFERENCE",
     "Редакция %d против редакции %d: наибольшее расхождение %s м³ (%s %% полного объема) на "
     "уровне %s мм."},
    {Id::RegistryChooseTwo, "_EXT_REGISTRY_CHOOSE_TWO",
     "Выберите две редакции таблицы для сравнения."},
    {Id::RegistryChooseRevision, "_EXT_REGISTRY_CHOOSE_REVISION", "Выберите редакцию таблицы."},
    {Id::RegistryWithdrawQuestion, "_EXT_REGISTRY_WITHDRAW_QUESTION",
     "Отозвать редакцию %d таблицы резервуара «%s»? Она останется в реестре с отметкой "
     "«отозвана»."},
    {Id::RegistryRevisionOpened, "_EXT_REGISTRY_REVISION_OPENED",
     "Открыта редакция %d таблицы резервуара «%s» (%s)"},
    {Id::RegistrySaved, "_EXT_REGISTRY_SAVED",
     "Таблица сохранена в реестр: %s, резервуар «%s», редакция %d"},
    {Id::RegistryEventNotRecorded, "_EXT_REGISTRY_EVENT_NOT_RECORDED",
     "Событие не записано в реестр: %s"},
    {Id::RegistrySaveCaption, "_EXT_REGISTRY_SAVE_CAPTION", "Сохранить в реестр"},
    {Id::RegistrySiteLabel, "_EXT_REGISTRY_SITE_LABEL", "Объект:"},
    {Id::RegistryTankLabel, "_EXT_REGISTRY_TANK_LABEL", "Резервуар:"},
    {Id::RegistryNoteLabel, "_EXT_REGISTRY_NOTE_LABEL", "Примечание:"},
    {Id::RegistrySaveExplained, "_EXT_REGISTRY_SAVE_EXPLAINED",
     "Таблица на экране станет новой редакцией таблицы резервуара. Новые объект и резервуар будут "
     "добавлены в реестр."},
    {Id::CommissioningTitle, "_EXT_COMMISSION_TITLE",
     "Ввод в эксплуатацию уровнемеров объекта «%s»"},
    {Id::CommissioningDateUser, "_EXT_COMMISSION_DATE_USER", "Дата: %s    Пользователь: %s"},
    {Id::CommissioningSummary, "_EXT_COMMISSION_SUMMARY",
     "Уровнемеров: %d, записано: %d, с ошибкой: %d."},
    {Id::CommissioningFailuresHeading, "_EXT_COMMISSION_FAILURES",
     "Не записаны или не прошли проверку:"},
    {Id::CommissioningSuccessesHeading, "_EXT_COMMISSION_SUCCESSES", "Записаны:"},
    {Id::CommissioningGaugeLine, "_EXT_COMMISSION_GAUGE",
     "%d. Резервуар «%s»: уровнемер %s, линия «%s», адрес %d"},
    {Id::CommissioningRevisionLine, "_EXT_COMMISSION_REVISION",
     "   Таблица: редакция %d, контрольная сумма %s"},
    {Id::CommissioningNoRevisionLine, "_EXT_COMMISSION_NO_REVISION",
     "   Таблица: нет действующей редакции"},
    {Id::CommissioningResultLine, "_EXT_COMMISSION_RESULT", "   Результат: %s. %s"},
    {Id::CommissioningTimeLine, "_EXT_COMMISSION_TIME", "   Время: %s, пользователь: %s"},
    {Id::CommissioningChecked, "_EXT_COMMISSION_CHECKED", "записано и проверено"},
    {Id::CommissioningWritten, "_EXT_COMMISSION_WRITTEN", "записано без проверки"},
    {Id::CommissioningCheckFailed, "_EXT_COMMISSION_CHECK_FAILED", "ПРОВЕРКА НЕ ПРОЙДЕНА"},
    {Id::CommissioningFailed, "_EXT_COMMISSION_FAILED", "НЕ ЗАПИСАНО"},
    {Id::CommissioningCancelled, "_EXT_COMMISSION_CANCELLED", "НЕ ЗАПИСАНО (отменено)"},
    {Id::CommissioningNotReadBack, "_EXT_COMMISSION_NOT_READ_BACK",
     "Проверку после записи делают только для уровнемеров %s."},
    {Id::CommissioningCancelledGauge, "_EXT_COMMISSION_CANCELLED_GAUGE",
     "Запись отменена до этого уровнемера."},
    {Id::CommissioningGaugeTypeUnknown, "_EXT_COMMISSION_TYPE_UNKNOWN",
     "Неизвестный тип уровнемера: %d."},
    {Id::CommissioningAddressOutOfRange, "_EXT_COMMISSION_ADDRESS_RANGE",
     "Адрес %d не подходит уровнемеру %s."},
    {Id::CommissioningSiteWithoutGauges, "_EXT_COMMISSION_NO_GAUGES",
     "На объекте «%s» в реестре нет уровнемеров."},
    {Id::CommissioningCheckNotRead, "_EXT_COMMISSION_CHECK_NOT_READ",
     "Таблица записана, но не считана для проверки: %s"},
    {Id::CommissioningTableMatches, "_EXT_COMMISSION_TABLE_MATCHES",
     "Таблица, считанная из уровнемера, совпадает с записанной."},
    {Id::CommissioningLineCaption, "_EXT_COMMISSION_LINE_CAPTION", "Ввод объекта в эксплуатацию"},
    {Id::CommissioningLineExplained, "_EXT_COMMISSION_LINE_EXPLAINED",
     "Действующая таблица каждого резервуара объекта «%s» будет записана в его уровнемеры, по "
     "одному, через выбранный порт. Отмена останавливает запись перед следующим уровнемером."},
    {Id::CommissioningPortLabel, "_EXT_COMMISSION_PORT_LABEL", "Порт:"},
    {Id::CommissioningVerifyLabel, "_EXT_COMMISSION_VERIFY_LABEL",
     "Проверять таблицу после записи"},
    {Id::CommissioningProgress, "_EXT_COMMISSION_PROGRESS",
     "Уровнемер %d из %d: резервуар «%s», адрес %d"},
    {Id::CommissioningReportCaption, "_EXT_COMMISSION_REPORT_CAPTION",
     "Сохранить отчет о вводе в эксплуатацию"},
    {Id::CommissioningReportFilter, "_EXT_COMMISSION_REPORT_FILTER", "Документ PDF|*.pdf"},
    {Id::CommissioningAllDone, "_EXT_COMMISSION_ALL_DONE",
     "Объект «%s»: записаны все уровнемеры (%d)."},
    {Id::CommissioningSomeFailed, "_EXT_COMMISSION_SOME_FAILED",
     "Объект «%s»: с ошибкой %d из %d уровнемеров. Подробности — в отчете и в истории "
     "резервуаров."},
    {Id::CommissioningChooseSite, "_EXT_COMMISSION_CHOOSE_SITE",
     "Выберите объект или его резервуар."},
    {Id::RegistryExportFolderTaken, "_EXT_REGISTRY_EXPORT_FOLDER_TAKEN",
     "Папка «%s» не пуста и не содержит прежней выгрузки объекта «%s»: выгрузка не записана."},
    {Id::RegistryExportNotWritten, "_EXT_REGISTRY_EXPORT_NOT_WRITTEN",
     "Выгрузка не записана в «%s»: %s"},
    {Id::RegistryImportManifestBad, "_EXT_REGISTRY_IMPORT_MANIFEST_BAD",
     "Файл «%s» не является описью выгрузки реестра (%s): ничего не загружено."},
    {Id::RegistryImportFileMissing, "_EXT_REGISTRY_IMPORT_FILE_MISSING",
     "Файла «%s» выгрузки нет: ничего не загружено."},
    {Id::RegistryImportFileChanged, "_EXT_REGISTRY_IMPORT_FILE_CHANGED",
     "Файл «%s» изменен после выгрузки (контрольная сумма не совпадает): ничего не загружено."},
    {Id::RegistryImportNote, "_EXT_REGISTRY_IMPORT_NOTE",
     "Редакция %d выгрузки объекта «%s» от %s"},
    {Id::RegistryImportGaugeTaken, "_EXT_REGISTRY_IMPORT_GAUGE_TAKEN",
     "Адрес %d на линии «%s» объекта «%s» занят датчиком резервуара «%s», а в выгрузке он у "
     "резервуара «%s»: ничего не загружено."},
    {Id::FitNeedsHeads, "FitNeedsHeads",
     "Для этого типа задайте днища: радиусы пользовательского торосферического днища или высоты "
     "конуса, сегмента и полуэллипсоида вертикального резервуара."},
    {Id::UnitSymbolMillimetre, "_EXT_UNIT_MM", "мм"},
    {Id::UnitSymbolCentimetre, "_EXT_UNIT_CM", "см"},
    {Id::UnitSymbolMetre, "_EXT_UNIT_M", "м"},
    {Id::UnitSymbolInch, "_EXT_UNIT_IN", "дюйм"},
    {Id::UnitSymbolFoot, "_EXT_UNIT_FT", "фут"},
    {Id::UnitSymbolCubicMetre, "_EXT_UNIT_M3", "м³"},
    {Id::UnitSymbolLitre, "_EXT_UNIT_L", "л"},
    {Id::UnitSymbolUsGallon, "_EXT_UNIT_USGAL", "гал (США)"},
    {Id::UnitSymbolImperialGallon, "_EXT_UNIT_IMPGAL", "имп. гал"},
    {Id::UnitSymbolUsBarrel, "_EXT_UNIT_BBL", "барр."},
    {Id::UnknownLengthUnit, "_EXT_UNKNOWN_LENGTH_UNIT",
     "Неизвестная единица длины «%s»: допустимы mm, cm, m, in, ft."},
    {Id::UnknownVolumeUnit, "_EXT_UNKNOWN_VOLUME_UNIT",
     "Неизвестная единица объёма «%s»: допустимы m3, L, usgal, impgal, bbl."},
    {Id::UnitPairExpected, "_EXT_UNIT_PAIR_EXPECTED",
     "Единицы файла задаются парой ДЛИНА,ОБЪЁМ (например, cm,L), а не «%s»."},
    {Id::MethodNotForType, "MethodNotForType",
     "Способ расчёта к типу %d не относится: его объёмы всегда считаются по точным формулам и "
     "квадратурам."},
    {Id::HeadRadiiInvalid, "HeadRadiiInvalid",
     "Радиусы торосферического днища заданы в долях диаметра: радиус сферы не меньше 0,5, радиус "
     "тора больше 0, не больше 0,5 и меньше радиуса сферы."},
    {Id::HeadHeightInvalid, "HeadHeightInvalid",
     "Высота конического, сферического или эллиптического днища должна быть больше 0, а "
     "сферического — не больше половины диаметра."},
    {Id::HeadChoiceFlat, "HeadChoiceFlat", "плоское"},
    {Id::HeadChoiceCone, "HeadChoiceCone", "коническое"},
    {Id::HeadChoiceSphere, "HeadChoiceSphere", "сферическое"},
    {Id::HeadChoiceEllipse, "HeadChoiceEllipse", "эллиптическое"},
    {Id::HeadChoiceDin28011, "HeadChoiceDin28011", "DIN 28011"},
    {Id::HeadChoiceDin28013, "HeadChoiceDin28013", "DIN 28013"},
    {Id::HeadChoiceAsmeFd, "HeadChoiceAsmeFd", "ASME F&D"},
    {Id::HeadWithHeight, "HeadWithHeight", "%s, %s мм"},
    {Id::ChosenHeads, "ChosenHeads", "днище: %s; крыша: %s"},
    {Id::HeadRadii, "HeadRadii", "радиус сферы %s D, радиус отбортовки %s D"},
}};

// The table is indexed by the identifier: each entry sits at its identifier's place.
constexpr bool EveryEntryInItsPlace() {
    // Evaluated by the compiler, so it costs nothing at run time. Going through the whole array
    // also covers entries that were left out: they are zero-filled, so their identifier is 0,
    // which matches no place but the first.
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        // If the first two entries were swapped, index 0 would hold ShellLengthLabel, whose value
        // is 1, and the check would fail at once.
        if (static_cast<std::size_t>(kDefaults[i].id) != i)
            return false;
    }
    return true;
}
// Text, Key and FindByKey all depend on this. Without it a misplaced entry would still compile,
// and the user would see the wording of some other message. A failure here means that the
// enumeration and the table have gone out of step, usually by an entry added to one of them in a
// different place; the cure is to reorder the entries, not to search by identifier at run time.
static_assert(EveryEntryInItsPlace());

// The replacement texts, one slot for each identifier. The reference returned is to the one shared
// array, so SetText and ResetTexts write through it and Text reads through it.
std::array<std::optional<std::string>, kDefaults.size()>& Overrides() {
    // Created on the first call, which makes it usable even from the initialisation of a static
    // object in another source file. An optional is used because an empty string is a valid
    // replacement: a slot without a value means "use the default", while a slot with "" blanks the
    // text. Its size comes from kDefaults, so it grows with the table.
    static std::array<std::optional<std::string>, kDefaults.size()> overrides;
    return overrides;
}

// The position of an identifier in the defaults, their string copies and the overrides, which all
// have the same length. There is no range check: Id::Count is the length itself and not a text, so
// it must not be passed to the functions that look up by identifier.
std::size_t Index(Id id) {
    return static_cast<std::size_t>(id);
}

} // namespace

// Returns a reference, not a copy. For a default it stays good for the rest of the run. For an
// override it refers to the string inside the slot, which the next SetText for that identifier or
// a ResetTexts changes or destroys. A caller that keeps the text across such a change has to copy
// it.
const std::string& Text(Id id) {
    // The table holds character pointers, but the function promises a std::string reference, so
    // the defaults are copied into strings that outlive the call. This happens once, on the first
    // call; the language makes other threads wait until the initialisation is finished. Building a
    // string on each call instead would leave nothing lasting to refer to.
    static const auto defaults = [] {
        std::array<std::string, kDefaults.size()> all;
        // Copies every default in table order, so that the same index serves both arrays. Each
        // `text` is a real literal at this point, because the compile-time check has excluded
        // zero-filled entries with their null pointers.
        for (std::size_t i = 0; i < kDefaults.size(); ++i)
            all[i] = kDefaults[i].text;
        return all;
    }();
    // Looked up on each call, so a replacement takes effect from the next call without anything to
    // refresh. Texts a caller has already copied or put on the screen do not change by themselves.
    const auto& override = Overrides()[Index(id)];
    // Both branches are constant strings that already exist, so the result binds directly to one
    // of them. If a branch were changed to yield a different type, such as a character pointer,
    // the expression would create a temporary string and the returned reference would outlive it.
    return override ? *override : defaults[Index(id)];
}

// The key belongs to the identifier and not to its current wording, so an override has no
// influence on it. The view refers to a literal and can be kept without copying. FindByKey is the
// reverse: for a key that appears once in the table, passing the result back gives the same
// identifier.
std::string_view Key(Id id) {
    return kDefaults[Index(id)].key;
}

// Tells by its result whether the key is known. On false `id` keeps whatever the caller had in it,
// so it must not be used without looking at the result.
bool FindByKey(std::string_view key, Id& id) {
    // A plain scan through the table, with a cost that grows with the number of texts. It suits
    // lookups made when texts are loaded; code that shows a text has its identifier and goes
    // through Text, which does not search.
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        // Compares whole keys, so "_STR_00" does not find "_STR_000", and "_STR_INFO" does not
        // find "_STR_Info". The first match wins: if two entries shared a key, the later one could
        // not be reached by it. The compile-time check looks at identifiers and not at keys, so a
        // new key has to be compared with the existing ones by hand.
        if (key == kDefaults[i].key) {
            // The position can be turned straight into the identifier because the table is known
            // to be in the order of the enumeration.
            id = static_cast<Id>(i);
            return true;
        }
    }
    return false;
}

// Replaces the wording of one identifier, including an earlier replacement; the default underneath
// stays available for ResetTexts. The text is taken as it comes and not compared with the
// default's placeholders. It should keep them in the same order, since Format hands out arguments
// by position: if a replacement for "Таблица считана из датчика %s, адрес %d" named the address
// first, the gauge's name would be printed in the address's place.
void SetText(Id id, std::string text) {
    // The parameter is the function's own copy, so it can be moved into the slot without another
    // copy. Assigning a string gives the slot a value even when the string is empty.
    Overrides()[Index(id)] = std::move(text);
}

// Brings back the built-in wording for all identifiers at once. When one set of replacements
// follows another, calling this in between keeps texts that the second set lacks from showing
// through from the first.
void ResetTexts() {
    // The loop variable has to be a reference: with a copy, reset would empty the copy and leave
    // the override in place. Clearing the slots does not touch the string copies of the defaults
    // inside Text, so those need no rebuilding.
    for (auto& o : Overrides())
        o.reset();
}

// Fills the placeholders from left to right with the arguments in order. It knows only %s, %d and
// %%; there are no widths, precisions or numbered arguments. A missing argument leaves nothing in
// the placeholder's place, and surplus arguments are ignored, so a mismatch shows as an incomplete
// sentence and not as an error. For example "%d. %s: %s" with 2, "A" and "B" gives "2. A: B".
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    // Room for the pattern and a little for the arguments. It only saves reallocations: longer
    // arguments make the string grow as usual.
    out.reserve(pattern.size() + 16);
    // The argument the next placeholder will take. It is separate from the position in the pattern
    // and moves only when an argument is used, so ordinary text and %% leave it alone.
    std::size_t next = 0;
    // Goes over the bytes of the pattern and not its letters. That does no harm to UTF-8 text:
    // every byte of a Cyrillic letter has its high bit set, so none can be taken for '%', 's' or
    // 'd', and letters are copied through byte by byte unchanged.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // The byte after the current one, or '\0' at the end. The substitute keeps a final '%'
        // from reading past the pattern: the column heading that consists of "%" alone gets '\0'
        // here and is copied as it stands.
        const char kind = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // A percent sign counts as a placeholder only before s, d or another percent sign;
        // otherwise it is ordinary text. So the uncertainty note can write "%s % полного объема"
        // with a single sign, as a space follows it. A literal sign directly before a Latin s or d
        // would have to be doubled.
        if (c != '%' || (kind != 's' && kind != 'd' && kind != '%')) {
            out += c;
            continue;
        }
        // Steps over the second character of the placeholder; the loop's own increment then moves
        // past it. Without this the 's' or 'd' would be printed after the argument, and the second
        // sign of "%%" would be examined again as the start of a new placeholder.
        ++i;
        // A doubled sign prints one and uses no argument: "%s %% полного объема" with "0,5" gives
        // "0,5 % полного объема". It has to be tested before the arguments, so that it also works
        // when there are none left.
        if (kind == '%') {
            out += '%';
        } else if (next < args.size()) {
            // Taken and counted in one step, so each argument is used once; a text that needs the
            // same value twice must be given it twice. What is inserted goes straight to the
            // output and is not scanned again, so a file name containing "%s" appears exactly as
            // it is.
            const FormatArg& arg = args[next++];
            // The argument's own type decides how it is written, not the letter in the pattern: an
            // integer given for %s is printed in decimal, and a string given for %d is inserted as
            // text. Integers come out without digit grouping. Fractions have to be formatted by
            // the caller and passed as strings, which also settles their decimal separator. If
            // FormatArg gained a third alternative, it would need a branch of its own here,
            // because std::get throws when the variant holds something else.
            if (const auto* text = std::get_if<std::string>(&arg))
                out += *text;
            else
                out += std::to_string(std::get<std::int64_t>(arg));
        }
    }
    return out;
}

} // namespace rs
