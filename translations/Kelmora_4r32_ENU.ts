<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>Kelmora</name>
    <message>
        <source>Некорректные данные Base64</source>
        <translation>Invalid Base64 data</translation>
    </message>
    <message>
        <source>Неожиданный конец данных: в позиции {} нужно байт: {}, осталось: {}</source>
        <translation>Unexpected end of data: at position {} {} bytes are needed, {} are left</translation>
    </message>
    <message>
        <source>Перекодировка CP1251 недоступна: {}</source>
        <translation>CP1251 conversion is not available: {}</translation>
    </message>
    <message>
        <source>Не удалось {} файл &quot;{}&quot;: {}</source>
        <translation>Could not {} the file &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>создать</source>
        <translation>create</translation>
    </message>
    <message>
        <source>записать</source>
        <translation>write</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; слишком велик ({} байт; допустимо не более {} байт)</source>
        <translation>The file &quot;{}&quot; is too large ({} bytes; at most {} bytes are allowed)</translation>
    </message>
    <message>
        <source>открыть</source>
        <translation>open</translation>
    </message>
    <message>
        <source>прочитать</source>
        <translation>read</translation>
    </message>
    <message>
        <source>заменить</source>
        <translation>replace</translation>
    </message>
    <message>
        <source>Не задано имя файла настроек</source>
        <translation>No settings file name given</translation>
    </message>
    <message>
        <source>Некорректное значение &quot;{}&quot; ключа {} в секции {}</source>
        <translation>Invalid value &quot;{}&quot; of the key {} in the section {}</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; является символической ссылкой: файлы данных открываются только напрямую</source>
        <translation>The file &quot;{}&quot; is a symbolic link: data files are opened only directly</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;{}&quot;: {}</source>
        <translation>Could not open the file &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; не является обычным файлом</source>
        <translation>The file &quot;{}&quot; is not a regular file</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; занят другим процессом</source>
        <translation>The file &quot;{}&quot; is in use by another process</translation>
    </message>
    <message>
        <source>Не удалось заблокировать файл &quot;{}&quot;: {}</source>
        <translation>Could not lock the file &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл &quot;{}&quot;: {}</source>
        <translation>Could not read the file &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Не удалось записать файл &quot;{}&quot;: {}</source>
        <translation>Could not write the file &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Не удалось установить время файла &quot;{}&quot;: {}</source>
        <translation>Could not set the time of the file &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Сумма {} вне допустимого диапазона</source>
        <translation>The amount {} is out of the allowed range</translation>
    </message>
    <message>
        <source>Некорректная комбинация: &quot;{}&quot;!</source>
        <translation>Invalid combination: &quot;{}&quot;!</translation>
    </message>
    <message>
        <source>Тираж № {} от {}, значения: {}</source>
        <translation>Draw No. {} of {}, values: {}</translation>
    </message>
    <message>
        <source>Вручную</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Регуляр</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>Сценарий</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Некорректная дата: &quot;{}&quot;!</source>
        <translation>Invalid date: &quot;{}&quot;!</translation>
    </message>
    <message>
        <source>Запись со индексом {} в файле данных не найдена!</source>
        <translation>The record with index {} was not found in the data file!</translation>
    </message>
    <message>
        <source>Номер последнего тиража {} — наибольший возможный: следующему тиражу нельзя дать номер!</source>
        <translation>The last draw number {} is the largest possible: the next draw cannot get a number!</translation>
    </message>
    <message>
        <source>{} строк пропущено: номера тиражей повторяются (строка {}: тираж {} после тиража {}).</source>
        <translation>{} lines skipped: draw numbers repeat (line {}: draw {} after draw {}).</translation>
    </message>
    <message>
        <source>Переходы чисел между 2 тиражами без учета позиции</source>
        <translation>Number transitions between 2 draws, position ignored</translation>
    </message>
    <message>
        <source>Переходы чисел между 2 тиражами с учетом позиции</source>
        <translation>Number transitions between 2 draws by position</translation>
    </message>
    <message>
        <source>Переходы чисел между 2 тиражами в %d позиции</source>
        <translation>Number transitions between 2 draws in position %d</translation>
    </message>
    <message>
        <source>Переходы чисел между 3 тиражами с учетом позиции</source>
        <translation>Number transitions between 3 draws by position</translation>
    </message>
    <message>
        <source>Переходы чисел между 3 тиражами в %d позиции</source>
        <translation>Number transitions between 3 draws in position %d</translation>
    </message>
    <message>
        <source>Переходы каналов между 2 тиражами без учета позиции</source>
        <translation>Channel transitions between 2 draws, position ignored</translation>
    </message>
    <message>
        <source>Переходы каналов между 2 тиражами с учетом позиции</source>
        <translation>Channel transitions between 2 draws by position</translation>
    </message>
    <message>
        <source>Переходы каналов между 2 тиражами в %d позиции</source>
        <translation>Channel transitions between 2 draws in position %d</translation>
    </message>
    <message>
        <source>Переходы каналов между 3 тиражами с учетом позиции</source>
        <translation>Channel transitions between 3 draws by position</translation>
    </message>
    <message>
        <source>Переходы каналов между 3 тиражами в %d позиции</source>
        <translation>Channel transitions between 3 draws in position %d</translation>
    </message>
    <message>
        <source>Переходы кол-ва чисел в %d канале между 2 тиражами</source>
        <translation>Transitions of the count of numbers in channel %d between 2 draws</translation>
    </message>
    <message>
        <source>Переходы кол-ва чисел в %d канале между 3 тиражами</source>
        <translation>Transitions of the count of numbers in channel %d between 3 draws</translation>
    </message>
    <message>
        <source>Переходы чисел в пределах каналов (все)</source>
        <translation>Number transitions within channels (all)</translation>
    </message>
    <message>
        <source>Переходы чисел в пределах каналов (N-M, удачные)</source>
        <translation>Number transitions within channels (N-M, hits)</translation>
    </message>
    <message>
        <source>Переходы чисел в пределах каналов (N-0, не удачные)</source>
        <translation>Number transitions within channels (N-0, misses)</translation>
    </message>
    <message>
        <source>Переходы чисел в пределах каналов (количество)</source>
        <translation>Number transitions within channels (count)</translation>
    </message>
    <message>
        <source>Переходы сегментов между 2 тиражами без учета позиции</source>
        <translation>Segment transitions between 2 draws, position ignored</translation>
    </message>
    <message>
        <source>Переходы сегментов между 2 тиражами с учетом позиции</source>
        <translation>Segment transitions between 2 draws by position</translation>
    </message>
    <message>
        <source>Переходы сегментов между 2 тиражами в %d позиции</source>
        <translation>Segment transitions between 2 draws in position %d</translation>
    </message>
    <message>
        <source>Переходы сегментов между 3 тиражами с учетом позиции</source>
        <translation>Segment transitions between 3 draws by position</translation>
    </message>
    <message>
        <source>Переходы сегментов между 3 тиражами в %d позиции</source>
        <translation>Segment transitions between 3 draws in position %d</translation>
    </message>
    <message>
        <source>Переходы кол-ва чисел в %d сегменте между 2 тиражами</source>
        <translation>Transitions of the count of numbers in segment %d between 2 draws</translation>
    </message>
    <message>
        <source>Переходы кол-ва чисел в %d сегменте между 3 тиражами</source>
        <translation>Transitions of the count of numbers in segment %d between 3 draws</translation>
    </message>
    <message>
        <source>Каналы</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Количество чисел в канале</source>
        <translation>Count of numbers in a channel</translation>
    </message>
    <message>
        <source>Количество каналов в тираже</source>
        <translation>Count of channels in a draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 каналов по всем числам тиража</source>
        <translation>Pairs of channels over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 3 каналов по всем числам тиража</source>
        <translation>Triples of channels over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 каналов по соседним числам</source>
        <translation>Pairs of channels over neighbouring numbers</translation>
    </message>
    <message>
        <source>Сочетания из 3 каналов по соседним числам</source>
        <translation>Triples of channels over neighbouring numbers</translation>
    </message>
    <message>
        <source>Количество чисел в %0:d канале</source>
        <translation>Count of numbers in channel %0:d</translation>
    </message>
    <message>
        <source>Сочетания из 2 чисел по всем числам тиража</source>
        <translation>Pairs of numbers over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 3 чисел по всем числам тиража</source>
        <translation>Triples of numbers over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 4 чисел по всем числам тиража</source>
        <translation>Quadruples of numbers over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 соседних чисел тиража</source>
        <translation>Pairs of neighbouring numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 3 соседних чисел тиража</source>
        <translation>Triples of neighbouring numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 4 соседних чисел тиража</source>
        <translation>Quadruples of neighbouring numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 чисел тиража по возрастанию</source>
        <translation>Pairs of numbers of the draw in ascending order</translation>
    </message>
    <message>
        <source>Сочетания из 3 чисел тиража по возрастанию</source>
        <translation>Triples of numbers of the draw in ascending order</translation>
    </message>
    <message>
        <source>Сочетания из 4 чисел тиража по возрастанию</source>
        <translation>Quadruples of numbers of the draw in ascending order</translation>
    </message>
    <message>
        <source>Сочетания из 2-х чисел тиража начиная с %0:d позиции</source>
        <translation>Pairs of numbers of the draw from position %0:d</translation>
    </message>
    <message>
        <source>Сочетания из 3-х чисел тиража начиная с %0:d позиции</source>
        <translation>Triples of numbers of the draw from position %0:d</translation>
    </message>
    <message>
        <source>Сочетания из 4-х чисел тиража начиная с %0:d позиции</source>
        <translation>Quadruples of numbers of the draw from position %0:d</translation>
    </message>
    <message>
        <source>Все разности между соседними позициями</source>
        <translation>All differences between neighbouring positions</translation>
    </message>
    <message>
        <source>Максимальная разность между соседними позициями</source>
        <translation>Largest difference between neighbouring positions</translation>
    </message>
    <message>
        <source>Разность между минимальным и максимальным числом</source>
        <translation>Difference between the smallest and the largest number</translation>
    </message>
    <message>
        <source>Одинаковые разности между соседними позициями</source>
        <translation>Equal differences between neighbouring positions</translation>
    </message>
    <message>
        <source>Количество одинаковых разностей между соседними позициями</source>
        <translation>Count of equal differences between neighbouring positions</translation>
    </message>
    <message>
        <source>Сочетания из 2 разностей между числами</source>
        <translation>Pairs of differences between numbers</translation>
    </message>
    <message>
        <source>Сочетания из 3 разностей между числами</source>
        <translation>Triples of differences between numbers</translation>
    </message>
    <message>
        <source>Сочетания из 2 столбцов по всем числам тиража</source>
        <translation>Pairs of columns over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 3 столбцов по всем числам тиража</source>
        <translation>Triples of columns over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 столбцов по соседним числам</source>
        <translation>Pairs of columns over neighbouring numbers</translation>
    </message>
    <message>
        <source>Сочетания из 3 столбцов по соседним числам</source>
        <translation>Triples of columns over neighbouring numbers</translation>
    </message>
    <message>
        <source>Сочетания из 2 строк по всем числам тиража</source>
        <translation>Pairs of rows over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 3 строк по всем числам тиража</source>
        <translation>Triples of rows over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 строк по соседним числам</source>
        <translation>Pairs of rows over neighbouring numbers</translation>
    </message>
    <message>
        <source>Сочетания из 3 строк по соседним числам</source>
        <translation>Triples of rows over neighbouring numbers</translation>
    </message>
    <message>
        <source>Числа тиража</source>
        <translation>Numbers of the draw</translation>
    </message>
    <message>
        <source>Цифры тиража</source>
        <translation>Digits of the draw</translation>
    </message>
    <message>
        <source>Количество четных чисел в тираже (Ч:Н)</source>
        <translation>Count of even numbers in the draw (E:O)</translation>
    </message>
    <message>
        <source>Четные и нечетные числа в тираже (Чн..нЧ)</source>
        <translation>Even and odd numbers in the draw (Eo..oE)</translation>
    </message>
    <message>
        <source>Количество чисел из первой половины диапазона (1П:2П)</source>
        <translation>Count of numbers from the lower half of the range (1H:2H)</translation>
    </message>
    <message>
        <source>Числа из первой половины диапазона (12..12)</source>
        <translation>Numbers from the lower half of the range (12..12)</translation>
    </message>
    <message>
        <source>Количество простых чисел (П:С)</source>
        <translation>Count of prime numbers (P:C)</translation>
    </message>
    <message>
        <source>Простые и составные числа (ПС..СП)</source>
        <translation>Prime and composite numbers (PC..CP)</translation>
    </message>
    <message>
        <source>Число в %0:d позиции тиража</source>
        <translation>Number in position %0:d of the draw</translation>
    </message>
    <message>
        <source>Extra (Bonus, Star...) - число (!без фильтра!)</source>
        <translation>Extra (Bonus, Star...) number (!no filter!)</translation>
    </message>
    <message>
        <source>Ч</source>
        <translation>E</translation>
    </message>
    <message>
        <source>н</source>
        <translation>o</translation>
    </message>
    <message>
        <source>С</source>
        <translation>C</translation>
    </message>
    <message>
        <source>П</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Число Огнева 1 (только разность)</source>
        <translation>Ognev number 1 (difference only)</translation>
    </message>
    <message>
        <source>Число Огнева 2 (разность + сложение, если {0,1})</source>
        <translation>Ognev number 2 (difference + sum, if {0,1})</translation>
    </message>
    <message>
        <source>Числа Огнева 3 (динамический, только фильтр)</source>
        <translation>Ognev numbers 3 (dynamic, filter only)</translation>
    </message>
    <message>
        <source>Периоды повторения чисел</source>
        <translation>Repeat periods of numbers</translation>
    </message>
    <message>
        <source>Периоды повторения каналов</source>
        <translation>Repeat periods of channels</translation>
    </message>
    <message>
        <source>Периоды повторения сегментов</source>
        <translation>Repeat periods of segments</translation>
    </message>
    <message>
        <source>Неверный размер файла: {} байт</source>
        <translation>Wrong file size: {} bytes</translation>
    </message>
    <message>
        <source>Не удалось создать папку &quot;{}&quot;: {}</source>
        <translation>Could not create the folder &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Создание файлов для полного набора комбинаций...</source>
        <translation>Creating the files for the full set of combinations...</translation>
    </message>
    <message>
        <source>Создание файла предварительной выборки {}...</source>
        <translation>Creating the prefetch file {}...</translation>
    </message>
    <message>
        <source>Повторяющиеся числа в 2-х тиражах подряд</source>
        <translation>Numbers repeated in 2 draws in a row</translation>
    </message>
    <message>
        <source>Повторяющиеся числа в 3-х тиражах подряд</source>
        <translation>Numbers repeated in 3 draws in a row</translation>
    </message>
    <message>
        <source>Повторяющиеся числа не более чем в 2-х тиражах</source>
        <translation>Numbers repeated in at most 2 draws</translation>
    </message>
    <message>
        <source>Повторяющиеся числа в 2-х тиражах через 1 тираж(а)</source>
        <translation>Numbers repeated in 2 draws 1 draw apart</translation>
    </message>
    <message>
        <source>Повторяющиеся числа в 2-х тиражах через 2 тираж(а)</source>
        <translation>Numbers repeated in 2 draws 2 draws apart</translation>
    </message>
    <message>
        <source>Повторяющиеся числа в 2-х тиражах через 3 тираж(а)</source>
        <translation>Numbers repeated in 2 draws 3 draws apart</translation>
    </message>
    <message>
        <source>Данные предыдущего тиража + 1</source>
        <translation>Previous draw&apos;s data + 1</translation>
    </message>
    <message>
        <source>Данные предыдущего тиража - 1</source>
        <translation>Previous draw&apos;s data - 1</translation>
    </message>
    <message>
        <source>Данные предыдущего тиража + 2</source>
        <translation>Previous draw&apos;s data + 2</translation>
    </message>
    <message>
        <source>Данные предыдущего тиража - 2</source>
        <translation>Previous draw&apos;s data - 2</translation>
    </message>
    <message>
        <source>Количество повторов в 2-х тиражах подряд</source>
        <translation>Count of repeats in 2 draws in a row</translation>
    </message>
    <message>
        <source>Количество повторов в 3-х тиражах подряд</source>
        <translation>Count of repeats in 3 draws in a row</translation>
    </message>
    <message>
        <source>Количество повторов не более чем в 2-х тиражах</source>
        <translation>Count of repeats in at most 2 draws</translation>
    </message>
    <message>
        <source>Количество повторов в 2-х тиражах через 1 тираж(а)</source>
        <translation>Count of repeats in 2 draws 1 draw apart</translation>
    </message>
    <message>
        <source>Количество повторов в 2-х тиражах через 2 тираж(а)</source>
        <translation>Count of repeats in 2 draws 2 draws apart</translation>
    </message>
    <message>
        <source>Количество повторов в 2-х тиражах через 3 тираж(а)</source>
        <translation>Count of repeats in 2 draws 3 draws apart</translation>
    </message>
    <message>
        <source>Количество совпадений &quot;значений + 1&quot;</source>
        <translation>Count of matches of &quot;values + 1&quot;</translation>
    </message>
    <message>
        <source>Количество совпадений &quot;значений - 1&quot;</source>
        <translation>Count of matches of &quot;values - 1&quot;</translation>
    </message>
    <message>
        <source>Количество совпадений &quot;значений + 2&quot;</source>
        <translation>Count of matches of &quot;values + 2&quot;</translation>
    </message>
    <message>
        <source>Количество совпадений &quot;значений - 2&quot;</source>
        <translation>Count of matches of &quot;values - 2&quot;</translation>
    </message>
    <message>
        <source>Сегменты матрицы</source>
        <translation>Matrix segments</translation>
    </message>
    <message>
        <source>Количество чисел в сегменте матрицы</source>
        <translation>Count of numbers in a matrix segment</translation>
    </message>
    <message>
        <source>Количество не пустых сегментов в матрице</source>
        <translation>Count of non-empty segments in the matrix</translation>
    </message>
    <message>
        <source>Сочетания из 2 сегментов по всем числам тиража</source>
        <translation>Pairs of segments over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 3 сегментов по всем числам тиража</source>
        <translation>Triples of segments over all numbers of the draw</translation>
    </message>
    <message>
        <source>Сочетания из 2 сегментов по соседним числам</source>
        <translation>Pairs of segments over neighbouring numbers</translation>
    </message>
    <message>
        <source>Сочетания из 3 сегментов по соседним числам</source>
        <translation>Triples of segments over neighbouring numbers</translation>
    </message>
    <message>
        <source>Количество чисел в %0:d сегменте матрицы</source>
        <translation>Count of numbers in matrix segment %0:d</translation>
    </message>
    <message>
        <source>Длина последовательности в тираже</source>
        <translation>Length of a sequence in the draw</translation>
    </message>
    <message>
        <source>Количество последовательностей в тираже</source>
        <translation>Count of sequences in the draw</translation>
    </message>
    <message>
        <source>Макс. длина последовательности в тираже</source>
        <translation>Longest sequence in the draw</translation>
    </message>
    <message>
        <source>Повторы чисел в нескольких тиражах подряд</source>
        <translation>Number repeats in several draws in a row</translation>
    </message>
    <message>
        <source>Интервалы между повторениями чисел</source>
        <translation>Intervals between number repeats</translation>
    </message>
    <message>
        <source>Повторы каналов в нескольких тиражах подряд</source>
        <translation>Channel repeats in several draws in a row</translation>
    </message>
    <message>
        <source>Интервалы между повторениями каналов</source>
        <translation>Intervals between channel repeats</translation>
    </message>
    <message>
        <source>Повторы сегментов в нескольких тиражах подряд</source>
        <translation>Segment repeats in several draws in a row</translation>
    </message>
    <message>
        <source>Интервалы между повторениями сегментов</source>
        <translation>Intervals between segment repeats</translation>
    </message>
    <message>
        <source>Метод шинковки %0:d: %%s</source>
        <translation>Shredding method %0:d: %%s</translation>
    </message>
    <message>
        <source>Сумма чисел тиража</source>
        <translation>Sum of the draw&apos;s numbers</translation>
    </message>
    <message>
        <source>Разности между числами тиража</source>
        <translation>Differences between the draw&apos;s numbers</translation>
    </message>
    <message>
        <source>Каналы (группы чисел)</source>
        <translation>Channels (groups of numbers)</translation>
    </message>
    <message>
        <source>Матрица тиража</source>
        <translation>Draw matrix</translation>
    </message>
    <message>
        <source>Сегменты матрицы тиража</source>
        <translation>Segments of the draw matrix</translation>
    </message>
    <message>
        <source>Последовательности чисел в одном тираже</source>
        <translation>Sequences of numbers within a draw</translation>
    </message>
    <message>
        <source>Повторяющиеся числа в нескольких тиражах</source>
        <translation>Numbers repeated in several draws</translation>
    </message>
    <message>
        <source>Серии (цепочки) значений</source>
        <translation>Series (chains) of values</translation>
    </message>
    <message>
        <source>Периоды повторения значений</source>
        <translation>Repeat periods of values</translation>
    </message>
    <message>
        <source>Переходы (изменения) значений между тиражами</source>
        <translation>Transitions (changes) of values between draws</translation>
    </message>
    <message>
        <source>Характеристическое число Огнева</source>
        <translation>Ognev characteristic number</translation>
    </message>
    <message>
        <source>Методы шинковки</source>
        <translation>Shredding methods</translation>
    </message>
    <message>
        <source>Сумма тиража: диапазон {} ({}/{})</source>
        <translation>Draw sum: range {} ({}/{})</translation>
    </message>
    <message>
        <source>Сумма тиража: все значения</source>
        <translation>Draw sum: all values</translation>
    </message>
    <message>
        <source>Сумма тиража: диапазон %d (%d/%d)</source>
        <translation>Draw sum: range %d (%d/%d)</translation>
    </message>
    <message>
        <source>Сумма тиража: изменения (точно)</source>
        <translation>Draw sum: changes (exact)</translation>
    </message>
    <message>
        <source>Сумма тиража: изменения (диапазон)</source>
        <translation>Draw sum: changes (range)</translation>
    </message>
    <message>
        <source>Сумма тиража: направление изменения</source>
        <translation>Draw sum: direction of change</translation>
    </message>
    <message>
        <source>Сумма тиража: только четные</source>
        <translation>Draw sum: even only</translation>
    </message>
    <message>
        <source>Сумма тиража: только простые</source>
        <translation>Draw sum: prime only</translation>
    </message>
    <message>
        <source>Сумма двух чисел тиража равна третьему числу</source>
        <translation>Sum of two numbers of the draw equals a third number</translation>
    </message>
    <message>
        <source>Остальные</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Кол-во в %</source>
        <translation>Count %</translation>
    </message>
    <message>
        <source>Норма</source>
        <translation>Norm</translation>
    </message>
    <message>
        <source>Отклонение</source>
        <translation>Deviation</translation>
    </message>
    <message>
        <source>Откл-ие в %</source>
        <translation>Deviation %</translation>
    </message>
    <message>
        <source>Глубина</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Глубина в %</source>
        <translation>Depth %</translation>
    </message>
    <message>
        <source>Вес</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Посл. тираж</source>
        <translation>Last draw</translation>
    </message>
    <message>
        <source>Период min</source>
        <translation>Period min</translation>
    </message>
    <message>
        <source>Период</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Период max</source>
        <translation>Period max</translation>
    </message>
    <message>
        <source>Ожд. ПРД</source>
        <translation>Exp. PRD</translation>
    </message>
    <message>
        <source>Ожд. СТФ</source>
        <translation>Exp. STF</translation>
    </message>
    <message>
        <source>Ожд. КРН</source>
        <translation>Exp. KRN</translation>
    </message>
    <message>
        <source>Факт</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>+/- ПРД</source>
        <translation>+/- PRD</translation>
    </message>
    <message>
        <source>+/- СТФ</source>
        <translation>+/- STF</translation>
    </message>
    <message>
        <source>+/- КРН</source>
        <translation>+/- KRN</translation>
    </message>
    <message>
        <source>Фактические данные</source>
        <translation>Actual data</translation>
    </message>
    <message>
        <source>Все возможные комбинации</source>
        <translation>All possible combinations</translation>
    </message>
    <message>
        <source>Отмена последней операции</source>
        <translation>Undo of the last operation</translation>
    </message>
    <message>
        <source>Полный список (все возможные для данного лото варианты)</source>
        <translation>Full list (every combination possible in this lottery)</translation>
    </message>
    <message>
        <source>Мои числа - должно присутствовать любое из указанных</source>
        <translation>My numbers - any of the given must be present</translation>
    </message>
    <message>
        <source>Мои числа - комбинации только из списка указанных</source>
        <translation>My numbers - combinations only of the given numbers</translation>
    </message>
    <message>
        <source>Мои числа - исключить комбинации с любым из указанных</source>
        <translation>My numbers - exclude combinations with any of the given</translation>
    </message>
    <message>
        <source>Загрузить список из заранее подготовленного CSV-файла</source>
        <translation>Load the list from a prepared CSV file</translation>
    </message>
    <message>
        <source>Список содержит {} комбинаций, а допустимо не более {}! Такой список не может быть загружен.</source>
        <translation>The list holds {} combinations, but at most {} are allowed! Such a list cannot be loaded.</translation>
    </message>
    <message>
        <source>Метод расчета статистики для фильтра не задан!</source>
        <translation>No statistic method is set for the filter!</translation>
    </message>
    <message>
        <source>Метод расчета статистики &quot;{}&quot; на найден!<byte value="xd"/>{}<byte value="xd"/><byte value="xd"/>Возможно, Вы отключили данных метод расчета либо использовали сценарий от другой модификации программы.</source>
        <translation>The statistic method &quot;{}&quot; was not found!<byte value="xd"/>{}<byte value="xd"/><byte value="xd"/>Perhaps you turned this method off or used a script from another edition of the program.</translation>
    </message>
    <message>
        <source>Анализ тиражей и расчет статистики &quot;{}&quot; для выборки в {} тиражей...</source>
        <translation>Analysing the draws and computing the statistic &quot;{}&quot; over a window of {} draws...</translation>
    </message>
    <message>
        <source>Шаг {:03d}. Выделение строки: {}</source>
        <translation>Step {:03d}. Row selection: {}</translation>
    </message>
    <message>
        <source>Оставляем выделенные значения...</source>
        <translation>Keeping the selected values...</translation>
    </message>
    <message>
        <source>Удаляем выделенные значения...</source>
        <translation>Deleting the selected values...</translation>
    </message>
    <message>
        <source>Фильтрация комбинаций...</source>
        <translation>Filtering the combinations...</translation>
    </message>
    <message>
        <source>Количество комбинаций в списке: {}</source>
        <translation>Combinations in the list: {}</translation>
    </message>
    <message>
        <source>{UNDO} Откат изменений...</source>
        <translation>{UNDO} Undoing the changes...</translation>
    </message>
    <message>
        <source>Отмена изменений...</source>
        <translation>Undoing the changes...</translation>
    </message>
    <message>
        <source>Введен некорректный диапазон значений!</source>
        <translation>An invalid range of values was entered!</translation>
    </message>
    <message>
        <source>Для данного вида статистики не доступен режим выделения по списку значений!</source>
        <translation>Selection by a list of values is not available for this statistic!</translation>
    </message>
    <message>
        <source>В режиме мультивыделения остановка сценария по количеству комбинаций или чисел не может быть выполнена!<byte value="xd"/>Выберите другой способ останова.</source>
        <translation>In multi-selection mode the script cannot stop by the number of combinations or numbers!<byte value="xd"/>Choose another way of stopping.</translation>
    </message>
    <message>
        <source>Весь список (без условий)</source>
        <translation>Whole list (no conditions)</translation>
    </message>
    <message>
        <source>&quot;Глубина&quot;: не менее заданного значения</source>
        <translation>&quot;Depth&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Глубина&quot;: не менее заданного процента</source>
        <translation>&quot;Depth&quot;: at least the given percentage</translation>
    </message>
    <message>
        <source>&quot;Глубина&quot;: не более заданного значения</source>
        <translation>&quot;Depth&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Глубина&quot;: не более заданного процента</source>
        <translation>&quot;Depth&quot;: at most the given percentage</translation>
    </message>
    <message>
        <source>&quot;Глубина&quot;: из заданного списка значений</source>
        <translation>&quot;Depth&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Глубина&quot;: из заданного списка процентов</source>
        <translation>&quot;Depth&quot;: from the given list of percentages</translation>
    </message>
    <message>
        <source>&quot;Отклонение&quot;: не менее заданного значения</source>
        <translation>&quot;Deviation&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Отклонение&quot;: не менее заданного процента</source>
        <translation>&quot;Deviation&quot;: at least the given percentage</translation>
    </message>
    <message>
        <source>&quot;Отклонение&quot;: не более заданного значения</source>
        <translation>&quot;Deviation&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Отклонение&quot;: не более заданного процента</source>
        <translation>&quot;Deviation&quot;: at most the given percentage</translation>
    </message>
    <message>
        <source>&quot;Отклонение&quot;: из заданного списка значений</source>
        <translation>&quot;Deviation&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Отклонение&quot;: из заданного списка процентов</source>
        <translation>&quot;Deviation&quot;: from the given list of percentages</translation>
    </message>
    <message>
        <source>&quot;Количество&quot;: не менее заданного значения</source>
        <translation>&quot;Count&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Количество&quot;: не менее заданного процента</source>
        <translation>&quot;Count&quot;: at least the given percentage</translation>
    </message>
    <message>
        <source>&quot;Количество&quot;: не более заданного значения</source>
        <translation>&quot;Count&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Количество&quot;: не более заданного процента</source>
        <translation>&quot;Count&quot;: at most the given percentage</translation>
    </message>
    <message>
        <source>&quot;Количество&quot;: из заданного списка значений</source>
        <translation>&quot;Count&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Количество&quot;: из заданного списка процентов</source>
        <translation>&quot;Count&quot;: from the given list of percentages</translation>
    </message>
    <message>
        <source>&quot;Вес&quot;: не менее заданного значения</source>
        <translation>&quot;Weight&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Вес&quot;: не более заданного значения</source>
        <translation>&quot;Weight&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Вес&quot;: из заданного списка значений</source>
        <translation>&quot;Weight&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Период min&quot;: не менее заданного значения</source>
        <translation>&quot;Period min&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Период min&quot;: не более заданного значения</source>
        <translation>&quot;Period min&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Период min&quot;: из заданного списка значений</source>
        <translation>&quot;Period min&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Период&quot;: не менее заданного значения</source>
        <translation>&quot;Period&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Период&quot;: не более заданного значения</source>
        <translation>&quot;Period&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Период&quot;: из заданного списка значений</source>
        <translation>&quot;Period&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Период max&quot;: не менее заданного значения</source>
        <translation>&quot;Period max&quot;: at least the given value</translation>
    </message>
    <message>
        <source>&quot;Период max&quot;: не более заданного значения</source>
        <translation>&quot;Period max&quot;: at most the given value</translation>
    </message>
    <message>
        <source>&quot;Период max&quot;: из заданного списка значений</source>
        <translation>&quot;Period max&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>&quot;Значения&quot;: из заданного списка значений</source>
        <translation>&quot;Values&quot;: from the given list of values</translation>
    </message>
    <message>
        <source>Обработать все записи</source>
        <translation>Process all records</translation>
    </message>
    <message>
        <source>Количеству оставшихся комбинаций</source>
        <translation>Number of combinations left</translation>
    </message>
    <message>
        <source>Пока список не будет пуст и откатить на шаг</source>
        <translation>Until the list is empty, then one step back</translation>
    </message>
    <message>
        <source>Количеству шагов</source>
        <translation>Number of steps</translation>
    </message>
    <message>
        <source>Значению в списке статистики</source>
        <translation>Value in the statistics list</translation>
    </message>
    <message>
        <source>Процентному соотношению в списке статистики</source>
        <translation>Percentage in the statistics list</translation>
    </message>
    <message>
        <source>&quot;{}&quot; не является {}!</source>
        <translation>&quot;{}&quot; is not {}!</translation>
    </message>
    <message>
        <source>целым числом</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>числом</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>&lt; [{}] кол-во: {} ({} %), отклонение: {} ({} %), глубина: {} ({} %), вес: {} &gt;</source>
        <translation>&lt; [{}] count: {} ({} %), deviation: {} ({} %), depth: {} ({} %), weight: {} &gt;</translation>
    </message>
    <message>
        <source>Некорректное описание фильтра: {}!</source>
        <translation>Invalid filter description: {}!</translation>
    </message>
    <message>
        <source>Вы задали слишком много вариантов фильтров - программа не сможет обработать их все!<byte value="xd"/>Пожалуйста, уменьшите в каждом из фильтров количество вариантов длины выборки и глубины, а затем повторите попытку.<byte value="xd"/><byte value="xd"/>Количество вариантов превышает {}.</source>
        <translation>You set too many filter variants - the program cannot process them all!<byte value="xd"/>Please reduce the number of window and depth variants in each filter, then try again.<byte value="xd"/><byte value="xd"/>The number of variants exceeds {}.</translation>
    </message>
    <message>
        <source>Анализ тиражей и расчет статистики...</source>
        <translation>Analysing the draws and computing the statistics...</translation>
    </message>
    <message>
        <source>Файл рейтинга слишком велик ({} байт; допустимо не более {} байт)</source>
        <translation>The rating file is too large ({} bytes; at most {} bytes are allowed)</translation>
    </message>
    <message>
        <source>Размер файла &quot;{}&quot; не кратен размеру записи ({} байт)</source>
        <translation>The size of the file &quot;{}&quot; is not a multiple of the record size ({} bytes)</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Ставок</source>
        <translation>Stakes</translation>
    </message>
    <message>
        <source>Угадано</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Профит</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>Ср. профит</source>
        <translation>Avg. profit</translation>
    </message>
    <message>
        <source>p (с поправкой)</source>
        <translation>p (adjusted)</translation>
    </message>
    <message>
        <source>p: вероятность получить не меньше совпадений, чем у строки, при честных тиражах, то есть чистой случайностью. Чем меньше p, тем труднее объяснить результат случаем. Пусто, если часть ставок строки удалена из файла ставок.</source>
        <translation>p: the probability of at least as many matches as the row has with fair draws, that is by pure chance. The smaller p, the harder it is to explain the result by chance. Empty when some of the row&apos;s stakes were deleted from the stakes file.</translation>
    </message>
    <message>
        <source>p (с поправкой): то же с поправкой на число сравниваемых строк (метод Холма). Из тысяч вариантов лучшие почти всегда выглядят хорошо по случайности; значение меньше 0,05 говорит, что результат строки вряд ли случаен. Это не обещание выигрыша на следующих тиражах.</source>
        <translation>p (adjusted): the same, adjusted for the number of rows compared (Holm&apos;s method). Out of thousands of variants the best ones almost always look good by chance; a value below 0.05 says the row&apos;s result is hardly chance. It is no promise of a win in the next draws.</translation>
    </message>
    <message>
        <source>Регулярная ставка &quot;{}&quot;: недопустимый шаг {} (допустимо от -{} до {})!</source>
        <translation>Regular stake &quot;{}&quot;: invalid step {} (allowed from -{} to {})!</translation>
    </message>
    <message>
        <source>Регулярная ставка &quot;{}&quot;: достигнуто наибольшее количество ставок ({})!</source>
        <translation>Regular stake &quot;{}&quot;: the largest number of stakes was reached ({})!</translation>
    </message>
    <message>
        <source>Стартовая комбинация</source>
        <translation>Start combination</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Текущая комбинация</source>
        <translation>Current combination</translation>
    </message>
    <message>
        <source>№ тиража</source>
        <translation>Draw No.</translation>
    </message>
    <message>
        <source>Вид ставки</source>
        <translation>Stake kind</translation>
    </message>
    <message>
        <source>Моя ставка</source>
        <translation>My stake</translation>
    </message>
    <message>
        <source>Выборка</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Результаты тиража</source>
        <translation>Draw results</translation>
    </message>
    <message>
        <source>Совпадений</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>Совпадения</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>{}: Тираж № {}. Ставка: &quot;{}&quot; [{}] {{{}}}. Результаты тиража: [{}]. Совпадений: {}. Профит: {}.</source>
        <translation>{}: Draw No. {}. Stake: &quot;{}&quot; [{}] {{{}}}. Draw results: [{}]. Matches: {}. Profit: {}.</translation>
    </message>
    <message>
        <source>Ошибка удаления файла &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error deleting the file &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Ошибка записи в файл &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error writing to the file &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Файл ставок &quot;{}&quot; повреждён, но не будет исправлен: у него есть другие имена (жёсткие ссылки)</source>
        <translation>The stakes file &quot;{}&quot; is damaged but will not be repaired: it has other names (hard links)</translation>
    </message>
    <message>
        <source>Файл ставок &quot;{}&quot; не является файлом ставок этой версии и слишком велик ({} байт; копия сохраняется не более чем для {} байт), поэтому он оставлен как есть</source>
        <translation>The stakes file &quot;{}&quot; is no stakes file of this version and is too large ({} bytes; a copy is kept only up to {} bytes), so it is left as it is</translation>
    </message>
    <message>
        <source>Добавление в конец файла уже проверенной ставки!</source>
        <translation>Appending a stake that is already checked to the end of the file!</translation>
    </message>
    <message>
        <source>Номер тиража {} последней из {} ставок превышает наибольший допустимый номер {}!</source>
        <translation>The draw number {} of the last of {} stakes exceeds the largest allowed number {}!</translation>
    </message>
    <message>
        <source>Ошибка переименования / удаления временного файла ставок {}!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error renaming / deleting the temporary stakes file {}!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Запись со индексом {} не проверена!</source>
        <translation>The record with index {} is not checked!</translation>
    </message>
    <message>
        <source>Система содержит более {} комбинаций (строка {}): такой системы для 4 позиций не бывает!</source>
        <translation>The system holds more than {} combinations (line {}): no system for 4 positions is that large!</translation>
    </message>
    <message>
        <source>Строка {} системы &quot;{}&quot;: нужно 4 номера позиций, указано {}!</source>
        <translation>Line {} of the system &quot;{}&quot;: 4 position numbers are needed, {} given!</translation>
    </message>
    <message>
        <source>Строка {} системы &quot;{}&quot;: &quot;{}&quot; не является числом!</source>
        <translation>Line {} of the system &quot;{}&quot;: &quot;{}&quot; is not a number!</translation>
    </message>
    <message>
        <source>Строка {} системы &quot;{}&quot;: номер позиции {} вне диапазона 1..{}!</source>
        <translation>Line {} of the system &quot;{}&quot;: position number {} is out of the range 1..{}!</translation>
    </message>
    <message>
        <source>Система для {} чисел не найдена или не загружена на компьютер!</source>
        <translation>No system for {} numbers was found or downloaded to this computer!</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Перед системной игрой необходимо предварительно загрузить системы на Ваш компьютер через меню &quot;Системы&quot; - &quot;Загрузить&quot;.</source>
        <translation><byte value="xd"/><byte value="xd"/>Before a system game, download the systems to your computer through the menu &quot;Systems&quot; - &quot;Download&quot;.</translation>
    </message>
    <message>
        <source>Система &quot;{}&quot; не содержит ни одной комбинации!</source>
        <translation>The system &quot;{}&quot; holds no combination!</translation>
    </message>
    <message>
        <source>Системная игра для {} чисел [вся система]: {}</source>
        <translation>System game for {} numbers [whole system]: {}</translation>
    </message>
    <message>
        <source>Системная игра для {} чисел [комбинации]: {}</source>
        <translation>System game for {} numbers [combinations]: {}</translation>
    </message>
    <message>
        <source>### ЗАПУСК СЦЕНАРИЯ ##########################################################################</source>
        <translation>### SCRIPT STARTED ###########################################################################</translation>
    </message>
    <message>
        <source>### ЗАВЕРШЕНИЕ СЦЕНАРИЯ ######################################################################</source>
        <translation>### SCRIPT FINISHED ##########################################################################</translation>
    </message>
    <message>
        <source>### ВЫПОЛНЕНИЕ СЦЕНАРИЯ ПРЕРВАНО #############################################################</source>
        <translation>### SCRIPT RUN INTERRUPTED ###################################################################</translation>
    </message>
    <message>
        <source>=== Выполнение сценария для смещения {:06d} ==================================================</source>
        <translation>=== Running the script for offset {:06d} ======================================================</translation>
    </message>
    <message>
        <source>Исходный список (рекомендуется для тестов)</source>
        <translation>Initial list (recommended for tests)</translation>
    </message>
    <message>
        <source>Исходный список</source>
        <translation>Initial list</translation>
    </message>
    <message>
        <source>Удалить N последних тиражей (для прогнозов)</source>
        <translation>Remove the last N draws (for forecasts)</translation>
    </message>
    <message>
        <source>Исключить {} тиражей</source>
        <translation>Exclude {} draws</translation>
    </message>
    <message>
        <source>Текущий список (для последовательного выполнения)</source>
        <translation>Current list (for sequential runs)</translation>
    </message>
    <message>
        <source>Текущий список</source>
        <translation>Current list</translation>
    </message>
    <message>
        <source>Выбрать одну случайную комбинацию</source>
        <translation>Pick one random combination</translation>
    </message>
    <message>
        <source>Случайно</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Выбрать первую комбинацию в списке</source>
        <translation>Pick the first combination of the list</translation>
    </message>
    <message>
        <source>Первая</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Выбрать последнюю комбинацию в списке</source>
        <translation>Pick the last combination of the list</translation>
    </message>
    <message>
        <source>Последняя</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Выбрать все комбинации (не рекомендуется)</source>
        <translation>Pick all combinations (not recommended)</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Системная игра [вся система]</source>
        <translation>System game [whole system]</translation>
    </message>
    <message>
        <source>Система [все]</source>
        <translation>System [all]</translation>
    </message>
    <message>
        <source>Системная игра [система * комбинации]</source>
        <translation>System game [system * combinations]</translation>
    </message>
    <message>
        <source>Система [комб]</source>
        <translation>System [comb]</translation>
    </message>
    <message>
        <source>Остановить выполнение сценария</source>
        <translation>Stop the script run</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Пропустить (игнорировать) эту ставку</source>
        <translation>Skip (ignore) this stake</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Не делать ставок (для последовательного выполнения)</source>
        <translation>Make no stakes (for sequential runs)</translation>
    </message>
    <message>
        <source>Не делать ставок</source>
        <translation>No stakes</translation>
    </message>
    <message>
        <source>; Удалить ставки</source>
        <translation>; Delete stakes</translation>
    </message>
    <message>
        <source>; Только новые ставки</source>
        <translation>; New stakes only</translation>
    </message>
    <message>
        <source>; Все создаваемые ставки</source>
        <translation>; All stakes made</translation>
    </message>
    <message>
        <source>Файлы сценариев (*.lsc)|*.lsc</source>
        <translation>Script files (*.lsc)|*.lsc</translation>
    </message>
    <message>
        <source>Среднее значение</source>
        <translation>Average value</translation>
    </message>
    <message>
        <source>Наиболее часто встречающееся значение</source>
        <translation>Most frequent value</translation>
    </message>
    <message>
        <source>Совпадений: {}</source>
        <translation>Matches: {}</translation>
    </message>
    <message>
        <source>Количество повторов в зависимости от тиража</source>
        <translation>Number of repeats by draw</translation>
    </message>
    <message>
        <source>Фактическое распределение сумм (по тиражам)</source>
        <translation>Actual distribution of sums (by draws)</translation>
    </message>
    <message>
        <source>Теоретическое распределение сумм (по комбинациям)</source>
        <translation>Theoretical distribution of sums (by combinations)</translation>
    </message>
    <message>
        <source>Диапазон {} (от {} и выше по оси Y) - суммы {}-{}</source>
        <translation>Range {} (from {} up on the Y axis) - sums {}-{}</translation>
    </message>
    <message>
        <source>Распределение сумм тиражей и всех возможных комбинаций</source>
        <translation>Distribution of the sums of draws and of all possible combinations</translation>
    </message>
    <message>
        <source>Пн</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Ср</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Чт</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Пт</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Сб</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>Вс</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Ошибка настройки HTTP-клиента: {}</source>
        <translation>HTTP client setup error: {}</translation>
    </message>
    <message>
        <source>Сервер перенаправил защищённый запрос на незащищённый адрес &quot;{}&quot;; перенаправление отклонено, данные не отправлены</source>
        <translation>The server redirected a secure request to the insecure address &quot;{}&quot;; the redirect was refused, no data were sent</translation>
    </message>
    <message>
        <source>Ошибка обмена с сервером: {}</source>
        <translation>Error talking to the server: {}</translation>
    </message>
    <message>
        <source>Превышено время ожидания подключения к серверу ({} мс)</source>
        <translation>Timed out connecting to the server ({} ms)</translation>
    </message>
    <message>
        <source>Сертификат сервера не прошёл проверку, соединение не установлено: {}</source>
        <translation>The server&apos;s certificate failed verification, no connection was made: {}</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл сертификатов &quot;{}&quot; (параметр CaFile секции NETWORK)</source>
        <translation>Could not read the certificates file &quot;{}&quot; (the CaFile setting of the NETWORK section)</translation>
    </message>
    <message>
        <source>Не удалось загрузить сертификаты удостоверяющих центров: {}</source>
        <translation>Could not load the certificates of the certification authorities: {}</translation>
    </message>
    <message>
        <source>Не удалось установить защищённое соединение (нужен TLS 1.2 или новее): {}</source>
        <translation>Could not make a secure connection (TLS 1.2 or newer is needed): {}</translation>
    </message>
    <message>
        <source>Ответ сервера больше {} байт, загрузка прервана</source>
        <translation>The server&apos;s answer is larger than {} bytes, the download was stopped</translation>
    </message>
    <message>
        <source>Не удалось подключиться к серверу: {}</source>
        <translation>Could not connect to the server: {}</translation>
    </message>
    <message>
        <source>Не удалось создать HTTP-клиент</source>
        <translation>Could not create the HTTP client</translation>
    </message>
    <message>
        <source>Предыдущий запрос к серверу ещё не завершён</source>
        <translation>The previous request to the server has not finished yet</translation>
    </message>
    <message>
        <source>Загрузка прервана пользователем</source>
        <translation>Download cancelled by the user</translation>
    </message>
    <message>
        <source>Превышено время ожидания ответа сервера ({} мс)</source>
        <translation>Timed out waiting for the server&apos;s answer ({} ms)</translation>
    </message>
    <message>
        <source>Превышено время ожидания ответа сервера: запрос не завершился за {} мс</source>
        <translation>Timed out waiting for the server&apos;s answer: the request did not finish within {} ms</translation>
    </message>
    <message>
        <source>Сервер ответил ошибкой: {}</source>
        <translation>The server answered with an error: {}</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>Українська</source>
        <translation>Ukrainian</translation>
    </message>
    <message>
        <source>Беларуская</source>
        <translation>Belarusian</translation>
    </message>
    <message>
        <source>Қазақ</source>
        <translation>Kazakh</translation>
    </message>
    <message>
        <source>Загрузка архива тиражей...</source>
        <translation>Downloading the draws archive...</translation>
    </message>
    <message>
        <source>&quot;{}&quot; не является целым числом</source>
        <translation>&quot;{}&quot; is not a whole number</translation>
    </message>
    <message>
        <source>{}<byte value="xd"/><byte value="xd"/>Попытка {}, proxy {} : {}</source>
        <translation>{}<byte value="xd"/><byte value="xd"/>Attempt {}, proxy {} : {}</translation>
    </message>
    <message>
        <source>Ошибка автоматического выбора proxy сервера!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error choosing a proxy server automatically!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>{}<byte value="xd"/><byte value="xd"/>Поиск proxy-серверов</source>
        <translation>{}<byte value="xd"/><byte value="xd"/>Searching for proxy servers</translation>
    </message>
    <message>
        <source>Не задан адрес сервиса списков proxy-серверов: параметр ProxyListUrl секции NETWORK файла конфигурации</source>
        <translation>No address of the proxy-list service is set: the ProxyListUrl setting of the NETWORK section of the configuration file</translation>
    </message>
    <message>
        <source>Не найдено ни одного proxy-сервера с заданными параметрами</source>
        <translation>No proxy server with the given parameters was found</translation>
    </message>
    <message>
        <source>Ошибка получения списка proxy-серверов!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error getting the list of proxy servers!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Proxy-сервер не выбран, запрос не выполнен</source>
        <translation>No proxy server chosen, the request was not made</translation>
    </message>
    <message>
        <source>Не задан адрес online-каталога!<byte value="xd"/><byte value="xd"/>Укажите его в параметре CatalogUrl секции NETWORK файла конфигурации Kelmora_4r32.ini.</source>
        <translation>The online catalogue&apos;s address is not set!<byte value="xd"/><byte value="xd"/>Set it in the CatalogUrl setting of the NETWORK section of the configuration file Kelmora_4r32.ini.</translation>
    </message>
    <message>
        <source>Адрес каталога &quot;{}&quot; должен начинаться с https://!</source>
        <translation>The catalogue address &quot;{}&quot; must start with https://!</translation>
    </message>
    <message>
        <source>Недопустимое целое значение &quot;{}&quot; элемента &lt;{}&gt;</source>
        <translation>Invalid whole number &quot;{}&quot; of the element &lt;{}&gt;</translation>
    </message>
    <message>
        <source>Код возврата: {}</source>
        <translation>Return code: {}</translation>
    </message>
    <message>
        <source>Скрытые</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>Все, включая скрытые</source>
        <translation>All, hidden included</translation>
    </message>
    <message>
        <source>Все, кроме скрытых (по умолчанию)</source>
        <translation>All but hidden (default)</translation>
    </message>
    <message>
        <source>Только мои</source>
        <translation>Mine only</translation>
    </message>
    <message>
        <source>Только публичные</source>
        <translation>Public only</translation>
    </message>
    <message>
        <source>С моими оценками</source>
        <translation>With my ratings</translation>
    </message>
    <message>
        <source>Без моих оценок</source>
        <translation>Without my ratings</translation>
    </message>
    <message>
        <source>Новые (24 часа с момента публикации)</source>
        <translation>New (24 hours since publishing)</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; не найден!</source>
        <translation>The file &quot;{}&quot; was not found!</translation>
    </message>
    <message>
        <source>Ожидание завершения процесса (файла) &quot;{}&quot; прервано в связи с превышением времени ожидания!</source>
        <translation>Waiting for the process (file) &quot;{}&quot; to end was stopped: the time ran out!</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;{}&quot;</source>
        <translation>Could not open the file &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл &quot;{}&quot;</source>
        <translation>Could not read the file &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Недопустимый номер версии &quot;{}&quot;</source>
        <translation>Invalid version number &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Ошибка чтения архива</source>
        <translation>Error reading the archive</translation>
    </message>
    <message>
        <source>Пакет обновления содержит недопустимый путь &quot;{}&quot;: установка прервана</source>
        <translation>The update package holds an invalid path &quot;{}&quot;: installation stopped</translation>
    </message>
    <message>
        <source>Пакет обновления содержит недопустимую ссылку &quot;{}&quot; -&gt; &quot;{}&quot;: установка прервана</source>
        <translation>The update package holds an invalid link &quot;{}&quot; -&gt; &quot;{}&quot;: installation stopped</translation>
    </message>
    <message>
        <source>Пакет обновления содержит недопустимый элемент &quot;{}&quot;: установка прервана</source>
        <translation>The update package holds an invalid entry &quot;{}&quot;: installation stopped</translation>
    </message>
    <message>
        <source>Не удалось удалить файл</source>
        <translation>Could not delete the file</translation>
    </message>
    <message>
        <source>Неверная контрольная сумма скачанного файла.</source>
        <translation>Wrong checksum of the downloaded file.</translation>
    </message>
    <message>
        <source>Загрузка и установка обновления &quot;{}&quot;...</source>
        <translation>Downloading and installing the update &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Недопустимое имя файла пакета обновления &quot;{}&quot;</source>
        <translation>Invalid file name of the update package &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Ошибка установки обновления!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error installing the update!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Установка обновления &quot;{}&quot; успешно выполнена.<byte value="xd"/><byte value="xd"/>Для завершения установки необходимо перезапустить программу!</source>
        <translation>The update &quot;{}&quot; was installed.<byte value="xd"/><byte value="xd"/>Restart the program to finish the installation!</translation>
    </message>
    <message>
        <source>Не удалось прочитать ответ сервера, это не описание обновлений: {}</source>
        <translation>Could not read the server&apos;s answer, it is no update description: {}</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; не является описанием обновлений: {}</source>
        <translation>The file &quot;{}&quot; is no update description: {}</translation>
    </message>
    <message>
        <source>Обновления загружаются только по защищённому соединению (https://): &quot;{}&quot;</source>
        <translation>Updates are downloaded over a secure connection (https://) only: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Ни один файл программы не был заменён.</source>
        <translation>No file of the program was replaced.</translation>
    </message>
    <message>
        <source>Уже заменены файлы: {}.</source>
        <translation>Files already replaced: {}.</translation>
    </message>
    <message>
        <source>Не удалось скопировать файл &quot;{}&quot; в папку программы: {}<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Could not copy the file &quot;{}&quot; into the program&apos;s folder: {}<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Программа установлена в папку &quot;{}&quot;, в которую нельзя записывать.<byte value="xd"/><byte value="xd"/>Её обновления устанавливаются менеджером пакетов системы.</source>
        <translation>The program is installed in the folder &quot;{}&quot;, which cannot be written.<byte value="xd"/><byte value="xd"/>Its updates are installed by the system&apos;s package manager.</translation>
    </message>
    <message>
        <source>Поиск доступных обновлений...</source>
        <translation>Searching for available updates...</translation>
    </message>
    <message>
        <source>Ошибка поиска обновлений!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error searching for updates!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Обновлений не найдено!</source>
        <translation>No updates found!</translation>
    </message>
    <message>
        <source>Ошибка системы самообновления программы!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error of the program&apos;s self-update!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>&lt; Описание обновления не доступно &gt;</source>
        <translation>&lt; The update&apos;s description is not available &gt;</translation>
    </message>
    <message>
        <source>Не задан адрес каталога (параметр CatalogUrl секции NETWORK)!</source>
        <translation>The catalogue&apos;s address is not set (the CatalogUrl setting of the NETWORK section)!</translation>
    </message>
    <message>
        <source>Некорректное значение даты и времени &quot;{}&quot;</source>
        <translation>Invalid date and time &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Не удалось найти пару идентификаторов &quot;{1}&quot; - &quot;{2}&quot; в тексте<byte value="xd"/><byte value="xd"/>[{0}]!</source>
        <translation>Could not find the pair of markers &quot;{1}&quot; - &quot;{2}&quot; in the text<byte value="xd"/><byte value="xd"/>[{0}]!</translation>
    </message>
    <message>
        <source>Не удалось прочитать ответ сервера, это не ответ каталога: {}</source>
        <translation>Could not read the server&apos;s answer, it is no catalogue answer: {}</translation>
    </message>
    <message>
        <source>{}<byte value="xd"/><byte value="xd"/>Нужно четыре значения (s, h, d, c) через &quot;;&quot; или &quot;,&quot;, а указано {}: &quot;{}&quot;.</source>
        <translation>{}<byte value="xd"/><byte value="xd"/>Four values (s, h, d, c) separated by &quot;;&quot; or &quot;,&quot; are needed, but {} given: &quot;{}&quot;.</translation>
    </message>
    <message>
        <source>{}<byte value="xd"/><byte value="xd"/>Значение &quot;{}&quot; — не карта: допустимы 7, 8, 9, 10, J, Q, K, A (или числа 7..14).</source>
        <translation>{}<byte value="xd"/><byte value="xd"/>The value &quot;{}&quot; is no card: 7, 8, 9, 10, J, Q, K, A (or the numbers 7..14) are allowed.</translation>
    </message>
    <message>
        <source>Введена некорректная комбинация!</source>
        <translation>An invalid combination was entered!</translation>
    </message>
    <message>
        <source>Комбинаций: {}</source>
        <translation>Combinations: {}</translation>
    </message>
    <message>
        <source>Создание файла отката...</source>
        <translation>Creating the undo file...</translation>
    </message>
    <message>
        <source>Создание буфера комбинаций...</source>
        <translation>Creating the combinations buffer...</translation>
    </message>
    <message>
        <source>Ошибка создания буфера комбинаций!</source>
        <translation>Error creating the combinations buffer!</translation>
    </message>
    <message>
        <source>Загрузка буфера комбинаций...</source>
        <translation>Loading the combinations buffer...</translation>
    </message>
    <message>
        <source>Ошибка загрузки буфера комбинаций!</source>
        <translation>Error loading the combinations buffer!</translation>
    </message>
    <message>
        <source>Генерация возможных комбинаций...</source>
        <translation>Generating the possible combinations...</translation>
    </message>
    <message>
        <source>Ошибка генерации файла комбинаций!</source>
        <translation>Error generating the combinations file!</translation>
    </message>
    <message>
        <source>Ошибка чтения файла &quot;{}&quot;!</source>
        <translation>Error reading the file &quot;{}&quot;!</translation>
    </message>
    <message>
        <source>Сохранение файла &quot;{}&quot;...</source>
        <translation>Saving the file &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Ошибка записи в файл &quot;{}&quot;!</source>
        <translation>Error writing to the file &quot;{}&quot;!</translation>
    </message>
    <message>
        <source>Загрузка файла &quot;{}&quot;...</source>
        <translation>Loading the file &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Удаление из списка комбинаций {} последних тиражей...</source>
        <translation>Removing the last {} draws from the combination list...</translation>
    </message>
    <message>
        <source>Удаление из списка комбинаций {} последних тиражей ( завершено {:.0f} % )...</source>
        <translation>Removing the last {} draws from the combination list ( {:.0f} % done )...</translation>
    </message>
    <message>
        <source>Последние тиражи</source>
        <translation>Last draws</translation>
    </message>
    <message>
        <source>Удаление выделенных комбинаций...</source>
        <translation>Deleting the selected combinations...</translation>
    </message>
    <message>
        <source>Выделенные комбинации</source>
        <translation>Selected combinations</translation>
    </message>
    <message>
        <source>Подождите пожалуйста...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>В текущем списке комбинаций содержится {} уникальных номеров</source>
        <translation>The current combination list holds {} unique numbers</translation>
    </message>
    <message>
        <source>Поиск по архиву тиражей...</source>
        <translation>Searching the draws archive...</translation>
    </message>
    <message>
        <source>Выделенная комбинация не найдена архиве тиражей!</source>
        <translation>The selected combination was not found in the draws archive!</translation>
    </message>
    <message>
        <source>Выделенная комбинация найдена в следующих тиражах:<byte value="xd"/><byte value="xd"/></source>
        <translation>The selected combination was found in these draws:<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Не выбран метод расчета статистики (cb: {})!</source>
        <translation>No statistic method chosen (cb: {})!</translation>
    </message>
    <message>
        <source>В выделенном диапазоне нет значений для фильтра!</source>
        <translation>The selected range has no values for a filter!</translation>
    </message>
    <message>
        <source>Метод расчета статистики &quot;{}&quot; не найден!</source>
        <translation>The statistic method &quot;{}&quot; was not found!</translation>
    </message>
    <message>
        <source>Загрузка</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Загрузка новых тиражей с сайта лотереи</source>
        <translation>Download new draws from the lottery&apos;s site</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Завершение работы программы</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Добавить тираж вручную</source>
        <translation>Add a draw by hand</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Изменить выделенный тираж</source>
        <translation>Edit the selected draw</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить выделенные тиражи</source>
        <translation>Delete the selected draws</translation>
    </message>
    <message>
        <source>Пересчитать статистику по выбранным параметрам</source>
        <translation>Recompute the statistic with the chosen parameters</translation>
    </message>
    <message>
        <source>Генерировать</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Оставить выделенные</source>
        <translation>Keep selected</translation>
    </message>
    <message>
        <source>В списке комбинаций оставить комбинации с выделенными характеристиками</source>
        <translation>Keep in the combination list the combinations with the selected properties</translation>
    </message>
    <message>
        <source>Удалить выделенные</source>
        <translation>Delete selected</translation>
    </message>
    <message>
        <source>Из списка комбинаций удалить комбинации с выделенными характеристиками</source>
        <translation>Delete from the combination list the combinations with the selected properties</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Параметры системы</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Сделать ставку</source>
        <translation>Make a stake</translation>
    </message>
    <message>
        <source>Добавить текущую комбинацию в список ставок с возможностью ручного ввода</source>
        <translation>Add the current combination to the stakes list, with manual entry</translation>
    </message>
    <message>
        <source>Сделать случайную ставку</source>
        <translation>Make a random stake</translation>
    </message>
    <message>
        <source>Добавить ставку, выбранную случайным образом из списка комбинаций</source>
        <translation>Add a stake picked at random from the combination list</translation>
    </message>
    <message>
        <source>Сделать ставки для выделенных комбинаций</source>
        <translation>Make stakes for the selected combinations</translation>
    </message>
    <message>
        <source>Добавить выделенные комбинации в список ввода</source>
        <translation>Add the selected combinations to the entry list</translation>
    </message>
    <message>
        <source>Сделать ставки для всех комбинаций</source>
        <translation>Make stakes for all combinations</translation>
    </message>
    <message>
        <source>Добавить все существующие комбинации в список ввода</source>
        <translation>Add every existing combination to the entry list</translation>
    </message>
    <message>
        <source>Удалить ставку</source>
        <translation>Delete stake</translation>
    </message>
    <message>
        <source>Удалить выделенные ставки из списка ставок</source>
        <translation>Delete the selected stakes from the stakes list</translation>
    </message>
    <message>
        <source>Удалить по условию</source>
        <translation>Delete by condition</translation>
    </message>
    <message>
        <source>Удалить ставки с заданным количеством совпадений из списка ставок</source>
        <translation>Delete the stakes with the given number of matches from the stakes list</translation>
    </message>
    <message>
        <source>Удалить все ставки</source>
        <translation>Delete all stakes</translation>
    </message>
    <message>
        <source>Очистить список ставок</source>
        <translation>Clear the stakes list</translation>
    </message>
    <message>
        <source>Обновить рейтинг</source>
        <translation>Refresh rating</translation>
    </message>
    <message>
        <source>Пересчитать рейтинг по текущим данным</source>
        <translation>Recompute the rating from the current data</translation>
    </message>
    <message>
        <source>Суммарный профит по тиражам</source>
        <translation>Total profit by draws</translation>
    </message>
    <message>
        <source>График суммарного профита ставок по тиражам</source>
        <translation>Chart of the stakes&apos; total profit by draws</translation>
    </message>
    <message>
        <source>График совпадений ставок</source>
        <translation>Stake matches chart</translation>
    </message>
    <message>
        <source>График количества совпадений для всех ставок по тиражам</source>
        <translation>Chart of the number of matches of all stakes by draws</translation>
    </message>
    <message>
        <source>График профита ставок</source>
        <translation>Stake profit chart</translation>
    </message>
    <message>
        <source>График профита для всех ставок по тиражам</source>
        <translation>Chart of the profit of all stakes by draws</translation>
    </message>
    <message>
        <source>Добавить регулярную ставку</source>
        <translation>Add a regular stake</translation>
    </message>
    <message>
        <source>Добавить регулярную табличную ставку</source>
        <translation>Add a regular table stake</translation>
    </message>
    <message>
        <source>Удалить регулярную ставку</source>
        <translation>Delete regular stake</translation>
    </message>
    <message>
        <source>Удалить выделенные регулярные табличные ставки</source>
        <translation>Delete the selected regular table stakes</translation>
    </message>
    <message>
        <source>Сделать ставку по регуляру</source>
        <translation>Stake by the regular</translation>
    </message>
    <message>
        <source>Создать ставку по выделенному регуляру</source>
        <translation>Make a stake by the selected regular</translation>
    </message>
    <message>
        <source>Тест регуляров</source>
        <translation>Test regulars</translation>
    </message>
    <message>
        <source>Тестирование регулярных ставок</source>
        <translation>Testing the regular stakes</translation>
    </message>
    <message>
        <source>Сайт лотереи</source>
        <translation>Lottery site</translation>
    </message>
    <message>
        <source>Исключить тиражи</source>
        <translation>Exclude draws</translation>
    </message>
    <message>
        <source>Загрузить сценарий из файла</source>
        <translation>Load a script from a file</translation>
    </message>
    <message>
        <source>Сохранить сценарий в файле</source>
        <translation>Save the script to a file</translation>
    </message>
    <message>
        <source>Прогноз</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>Выполнить сценарий для текущего тиража и смещения</source>
        <translation>Run the script for the current draw and offset</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Тестирование сценария на основе результатов предыдуших тиражей</source>
        <translation>Test the script on the results of past draws</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Добавить фильтры</source>
        <translation>Add filters</translation>
    </message>
    <message>
        <source>Добавить новую команду в сценарий</source>
        <translation>Add a new command to the script</translation>
    </message>
    <message>
        <source>Добавить разделитель</source>
        <translation>Add separator</translation>
    </message>
    <message>
        <source>Добавить разделитель в сценарий</source>
        <translation>Add a separator to the script</translation>
    </message>
    <message>
        <source>Добавить сценарий</source>
        <translation>Add script</translation>
    </message>
    <message>
        <source>Добавить выбранный сценарий из файла в текущий сценарий</source>
        <translation>Add a script chosen from a file to the current script</translation>
    </message>
    <message>
        <source>Клонировать</source>
        <translation>Clone</translation>
    </message>
    <message>
        <source>Добавить новую команду в сценарий и скопировать в нее данные из выделенной</source>
        <translation>Add a new command to the script and copy the selected one&apos;s data into it</translation>
    </message>
    <message>
        <source>Редактировать выделенную команду</source>
        <translation>Edit the selected command</translation>
    </message>
    <message>
        <source>Удалить выделенные строки</source>
        <translation>Delete the selected lines</translation>
    </message>
    <message>
        <source>Удалить все</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>Удалить весь сценарий</source>
        <translation>Delete the whole script</translation>
    </message>
    <message>
        <source>Переместить вверх</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Переместить выделенную строку вверх</source>
        <translation>Move the selected line up</translation>
    </message>
    <message>
        <source>Переместить вниз</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Переместить выделенную строку вниз</source>
        <translation>Move the selected line down</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Открыть справочную систему</source>
        <translation>Open the user guide</translation>
    </message>
    <message>
        <source>Количество совпадений</source>
        <translation>Number of matches</translation>
    </message>
    <message>
        <source>График количества совпадений для выделенных строк рейтинга</source>
        <translation>Chart of the number of matches for the selected rating rows</translation>
    </message>
    <message>
        <source>Проверить ставки</source>
        <translation>Check stakes</translation>
    </message>
    <message>
        <source>Выполнить проверку ставок по архиву тиражей</source>
        <translation>Check the stakes against the draws archive</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Сведения о программе</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>Импорт из CSV-файла</source>
        <translation>Import from a CSV file</translation>
    </message>
    <message>
        <source>Импорт тиражей из CSV-файла</source>
        <translation>Import draws from a CSV file</translation>
    </message>
    <message>
        <source>Экспорт в CSV-файл</source>
        <translation>Export to a CSV file</translation>
    </message>
    <message>
        <source>Экспорт архива тиражей в CSV-файл</source>
        <translation>Export the draws archive to a CSV file</translation>
    </message>
    <message>
        <source>Экспорт рейтинга в CSV-файл</source>
        <translation>Export the rating to a CSV file</translation>
    </message>
    <message>
        <source>Добавить в сценарий</source>
        <translation>Add to script</translation>
    </message>
    <message>
        <source>Добавить выделенные строки в сценарий</source>
        <translation>Add the selected rows to the script</translation>
    </message>
    <message>
        <source>Журнал выполнения сценария</source>
        <translation>Script run log</translation>
    </message>
    <message>
        <source>Создание подробного журнала выполнения сценария для анализа его работы</source>
        <translation>Write a detailed log of the script run to analyse how it works</translation>
    </message>
    <message>
        <source>Автоматическое обновление</source>
        <translation>Automatic update</translation>
    </message>
    <message>
        <source>Автоматическое обновление программы при запуске</source>
        <translation>Update the program automatically at start-up</translation>
    </message>
    <message>
        <source>Поиск обновлений</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Искать обновления программы через интернет</source>
        <translation>Look for program updates on the Internet</translation>
    </message>
    <message>
        <source>Выделять каналы в списке тиражей</source>
        <translation>Highlight channels in the draws list</translation>
    </message>
    <message>
        <source>Выделять каналы в списке комбинаций</source>
        <translation>Highlight channels in the combination list</translation>
    </message>
    <message>
        <source>Выделять каналы в карте тиражей</source>
        <translation>Highlight channels in the draws card</translation>
    </message>
    <message>
        <source>Экспорт в Microsoft Excel</source>
        <translation>Export to Microsoft Excel</translation>
    </message>
    <message>
        <source>Экспорт списка тиражей в электронную таблицу</source>
        <translation>Export the draws list to a spreadsheet</translation>
    </message>
    <message>
        <source>Сведения о тираже</source>
        <translation>Draw details</translation>
    </message>
    <message>
        <source>Подробная информация о выделенном тираже</source>
        <translation>Detailed information on the selected draw</translation>
    </message>
    <message>
        <source>Сведения о комбинации</source>
        <translation>Combination details</translation>
    </message>
    <message>
        <source>Количество уникальных номеров</source>
        <translation>Number of unique numbers</translation>
    </message>
    <message>
        <source>Журналы ставок</source>
        <translation>Stake logs</translation>
    </message>
    <message>
        <source>Создавать текстовые файлы журналов ставок</source>
        <translation>Write text files of the stake logs</translation>
    </message>
    <message>
        <source>Удалить журналы ставок</source>
        <translation>Delete stake logs</translation>
    </message>
    <message>
        <source>Удалить имеющиеся файлы журналов ставок</source>
        <translation>Delete the existing stake log files</translation>
    </message>
    <message>
        <source>Экспорт ставок в Microsoft Excel</source>
        <translation>Export stakes to Microsoft Excel</translation>
    </message>
    <message>
        <source>Упорядочить MIN-&gt;MAX</source>
        <translation>Sort MIN-&gt;MAX</translation>
    </message>
    <message>
        <source>Экспорт рейтинга в Microsoft Excel</source>
        <translation>Export the rating to Microsoft Excel</translation>
    </message>
    <message>
        <source>По запросу (по умолчанию)</source>
        <translation>On request (default)</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>Automatically</translation>
    </message>
    <message>
        <source>Отключено</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Формулы шинковки</source>
        <translation>Shredding formulas</translation>
    </message>
    <message>
        <source>Экспорт статистики в Microsoft Excel</source>
        <translation>Export the statistic to Microsoft Excel</translation>
    </message>
    <message>
        <source>Экспорт данных статистики в Microsoft Excel</source>
        <translation>Export the statistic&apos;s data to Microsoft Excel</translation>
    </message>
    <message>
        <source>График идеального распределения</source>
        <translation>Ideal distribution chart</translation>
    </message>
    <message>
        <source>Пропорциональный график распределения значений по всем возможным комбинациям лотереи</source>
        <translation>Proportional chart of the values&apos; distribution over all possible combinations of the lottery</translation>
    </message>
    <message>
        <source>Использовать сравнение с полным набором комбинаций</source>
        <translation>Compare with the full set of combinations</translation>
    </message>
    <message>
        <source>Использовать режим сравнения статистики с распределением по полному набору комбинаций</source>
        <translation>Compare the statistic with its distribution over the full set of combinations</translation>
    </message>
    <message>
        <source>Экспорт карты тиражей в Microsoft Excel</source>
        <translation>Export the draws card to Microsoft Excel</translation>
    </message>
    <message>
        <source>Экспорт схемы в Microsoft Excel</source>
        <translation>Export the scheme to Microsoft Excel</translation>
    </message>
    <message>
        <source>Выделять последовательности в карте тиражей</source>
        <translation>Highlight sequences in the draws card</translation>
    </message>
    <message>
        <source>Прокручивать список при добавлении</source>
        <translation>Scroll the list when adding</translation>
    </message>
    <message>
        <source>Прокручивать список ставок при добавлении новой ставки</source>
        <translation>Scroll the stakes list when a new stake is added</translation>
    </message>
    <message>
        <source>Проверить по архиву тиражей</source>
        <translation>Check against the draws archive</translation>
    </message>
    <message>
        <source>Параметры proxy-сервера</source>
        <translation>Proxy server settings</translation>
    </message>
    <message>
        <source>Градиентная раскраска схемы</source>
        <translation>Gradient colours of the scheme</translation>
    </message>
    <message>
        <source>Проверять ставки после каждой строки сценария</source>
        <translation>Check the stakes after every line of the script</translation>
    </message>
    <message>
        <source>Online каталог сценариев</source>
        <translation>Online script catalogue</translation>
    </message>
    <message>
        <source>Перезагрузить каталог с сервера</source>
        <translation>Reload the catalogue from the server</translation>
    </message>
    <message>
        <source>Скачать из каталога</source>
        <translation>Download from the catalogue</translation>
    </message>
    <message>
        <source>Скачать выбранный сценарий из online-каталога</source>
        <translation>Download the chosen script from the online catalogue</translation>
    </message>
    <message>
        <source>Опубликовать</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>Опубликовать текущий сценарий в online-каталоге</source>
        <translation>Publish the current script in the online catalogue</translation>
    </message>
    <message>
        <source>Заменить выделенный сценарий в online-каталоге текущим</source>
        <translation>Replace the selected script in the online catalogue with the current one</translation>
    </message>
    <message>
        <source>Удалить выделенный сценарий из online-каталога</source>
        <translation>Delete the selected script from the online catalogue</translation>
    </message>
    <message>
        <source>Свойства сценария</source>
        <translation>Script properties</translation>
    </message>
    <message>
        <source>Просмотр сведений о выделенном сценарии</source>
        <translation>View the details of the selected script</translation>
    </message>
    <message>
        <source>Просмотр оценок</source>
        <translation>View ratings</translation>
    </message>
    <message>
        <source>Просмотр оценок сценария пользователями</source>
        <translation>View the users&apos; ratings of the script</translation>
    </message>
    <message>
        <source>Удалить оценку</source>
        <translation>Delete rating</translation>
    </message>
    <message>
        <source>Удалить Вашу оценку</source>
        <translation>Delete your rating</translation>
    </message>
    <message>
        <source>[ 1 ] - Бесполезно</source>
        <translation>[ 1 ] - Useless</translation>
    </message>
    <message>
        <source>Установить оценку &quot;1&quot;</source>
        <translation>Give the rating &quot;1&quot;</translation>
    </message>
    <message>
        <source>[ 2 ] - Плохо</source>
        <translation>[ 2 ] - Poor</translation>
    </message>
    <message>
        <source>Установить оценку &quot;2&quot;</source>
        <translation>Give the rating &quot;2&quot;</translation>
    </message>
    <message>
        <source>[ 3 ] - Удовлетворительно</source>
        <translation>[ 3 ] - Fair</translation>
    </message>
    <message>
        <source>Установить оценку &quot;3&quot;</source>
        <translation>Give the rating &quot;3&quot;</translation>
    </message>
    <message>
        <source>[ 4 ] - Хорошо</source>
        <translation>[ 4 ] - Good</translation>
    </message>
    <message>
        <source>Установить оценку &quot;4&quot;</source>
        <translation>Give the rating &quot;4&quot;</translation>
    </message>
    <message>
        <source>[ 5 ] - Отлично</source>
        <translation>[ 5 ] - Excellent</translation>
    </message>
    <message>
        <source>Установить оценку &quot;5&quot;</source>
        <translation>Give the rating &quot;5&quot;</translation>
    </message>
    <message>
        <source>Скрыть сценарий</source>
        <translation>Hide script</translation>
    </message>
    <message>
        <source>Исключить сценарий из Вашего списка</source>
        <translation>Remove the script from your list</translation>
    </message>
    <message>
        <source>Копировать в буфер</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Вставить из буфера</source>
        <translation>Paste from clipboard</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Ожидаемые значения совпадений</source>
        <translation>Expected matches</translation>
    </message>
    <message>
        <source>Показывать расчетные значения количества совпадений</source>
        <translation>Show the computed expected numbers of matches</translation>
    </message>
    <message>
        <source>Абсолютные значения эффективности</source>
        <translation>Absolute efficiency values</translation>
    </message>
    <message>
        <source>Показывать абсолютные изменения эффективности ставок</source>
        <translation>Show the absolute changes of the stakes&apos; efficiency</translation>
    </message>
    <message>
        <source>Относительные значения эффективности</source>
        <translation>Relative efficiency values</translation>
    </message>
    <message>
        <source>Показывать относительные изменения эффективности ставок</source>
        <translation>Show the relative changes of the stakes&apos; efficiency</translation>
    </message>
    <message>
        <source>Официальный сайт проекта</source>
        <translation>Official project site</translation>
    </message>
    <message>
        <source>Страница автора</source>
        <translation>Author&apos;s page</translation>
    </message>
    <message>
        <source>Наш блог</source>
        <translation>Our blog</translation>
    </message>
    <message>
        <source>Наш видеоблог</source>
        <translation>Our video blog</translation>
    </message>
    <message>
        <source>Страница в соцсети &quot;В контакте&quot;</source>
        <translation>Page on the social network &quot;VKontakte&quot;</translation>
    </message>
    <message>
        <source>Страница в соцсети &quot;Однокласники&quot;</source>
        <translation>Page on the social network &quot;Odnoklassniki&quot;</translation>
    </message>
    <message>
        <source>График по дням недели</source>
        <translation>Chart by weekdays</translation>
    </message>
    <message>
        <source>График / диаграмма</source>
        <translation>Chart / diagram</translation>
    </message>
    <message>
        <source>Системная игра</source>
        <translation>System game</translation>
    </message>
    <message>
        <source>Включить или выключить список систем</source>
        <translation>Turn the systems list on or off</translation>
    </message>
    <message>
        <source>Перезагрузить список с сервера</source>
        <translation>Reload the list from the server</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Загрузить выделенные системы</source>
        <translation>Download the selected systems</translation>
    </message>
    <message>
        <source>Добавить свою систему в список</source>
        <translation>Add your own system to the list</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Просмотр / редактирование свойств системы</source>
        <translation>View / edit the system&apos;s properties</translation>
    </message>
    <message>
        <source>Удалить свои системы из списка</source>
        <translation>Delete your systems from the list</translation>
    </message>
    <message>
        <source>Cистемная игра по списку системы</source>
        <translation>System game over the system&apos;s list</translation>
    </message>
    <message>
        <source>Системная игра по всем комбинациям выбранной системы (даже если их нет в списке комбинаций)</source>
        <translation>System game over every combination of the chosen system (even those not in the combination list)</translation>
    </message>
    <message>
        <source>Cистемная игра по списку комбинаций</source>
        <translation>System game over the combination list</translation>
    </message>
    <message>
        <source>Системная игра только по комбинациям, которые есть и в системе и в списке комбинаций</source>
        <translation>System game only over the combinations that are both in the system and in the combination list</translation>
    </message>
    <message>
        <source>Удалить журналы выполнения сценариев</source>
        <translation>Delete script run logs</translation>
    </message>
    <message>
        <source>Удалить файлы журналов выполнения сценария</source>
        <translation>Delete the script run log files</translation>
    </message>
    <message>
        <source>Статьи для начинающих</source>
        <translation>Articles for beginners</translation>
    </message>
    <message>
        <source>Канал в Telegram</source>
        <translation>Telegram channel</translation>
    </message>
    <message>
        <source>Избранные статистики</source>
        <translation>Favourite statistics</translation>
    </message>
    <message>
        <source>Настройка списка избранных видов статистики (фильтров)</source>
        <translation>Set up the list of favourite statistics (filters)</translation>
    </message>
    <message>
        <source>Все доступные статистики</source>
        <translation>All available statistics</translation>
    </message>
    <message>
        <source>Отображать все доступные виды статистики (фильтры)</source>
        <translation>Show every available statistic (filter)</translation>
    </message>
    <message>
        <source>Описание статистики</source>
        <translation>Statistic description</translation>
    </message>
    <message>
        <source>Сведения о выбранном методе расчета статистики</source>
        <translation>Details of the chosen statistic method</translation>
    </message>
    <message>
        <source>Вкладка &quot;Графики&quot;</source>
        <translation>&quot;Graphs&quot; tab</translation>
    </message>
    <message>
        <source>Вкладка &quot;Карта&quot;</source>
        <translation>&quot;Card&quot; tab</translation>
    </message>
    <message>
        <source>Вкладка &quot;Схема&quot;</source>
        <translation>&quot;Scheme&quot; tab</translation>
    </message>
    <message>
        <source>Вкладка &quot;Неделя&quot;</source>
        <translation>&quot;Week&quot; tab</translation>
    </message>
    <message>
        <source>Вкладка &quot;Регуляры&quot;</source>
        <translation>&quot;Regulars&quot; tab</translation>
    </message>
    <message>
        <source>Скрыть / показать вкладку &quot;Регулярные ставки&quot;</source>
        <translation>Hide / show the &quot;Regular stakes&quot; tab</translation>
    </message>
    <message>
        <source>Удалить повторяющиеся номера</source>
        <translation>Delete repeated numbers</translation>
    </message>
    <message>
        <source>Оставить в архиве только самый новый тираж каждого номера</source>
        <translation>Keep in the archive only the newest draw of each number</translation>
    </message>
    <message>
        <source>Не задан адрес online-каталога: укажите его на странице &quot;Адреса сервисов&quot; окна &quot;Параметры&quot; (меню &quot;Файл&quot;) или в параметре CatalogUrl секции NETWORK файла конфигурации Kelmora_4r32.ini</source>
        <translation>The online catalogue&apos;s address is not set: set it on the page &quot;Service addresses&quot; of the &quot;Settings&quot; window (menu &quot;File&quot;) or in the CatalogUrl setting of the NETWORK section of the configuration file Kelmora_4r32.ini</translation>
    </message>
    <message>
        <source>Адрес страницы не задан: укажите его в параметре {} секции NETWORK файла конфигурации Kelmora_4r32.ini (kelmora config set NETWORK {} &lt;адрес&gt;)</source>
        <translation>The page&apos;s address is not set: set it in the {} setting of the NETWORK section of the configuration file Kelmora_4r32.ini (kelmora config set NETWORK {} &lt;address&gt;)</translation>
    </message>
    <message>
        <source>Адрес страницы &quot;{}&quot; не открыт: параметр {} секции NETWORK должен начинаться с http:// или https://</source>
        <translation>The page &quot;{}&quot; was not opened: the {} setting of the NETWORK section must start with http:// or https://</translation>
    </message>
    <message>
        <source>Команда &quot;{}&quot; недоступна в этой версии программы.</source>
        <translation>The command &quot;{}&quot; is not available in this version of the program.</translation>
    </message>
    <message>
        <source>Ошибка загрузки списка фильтров!</source>
        <translation>Error loading the filter list!</translation>
    </message>
    <message>
        <source>Ошибка сохранения списка фильтров!</source>
        <translation>Error saving the filter list!</translation>
    </message>
    <message>
        <source>Вы действительно хотите сбросить список избранных фильтров?</source>
        <translation>Do you really want to reset the list of favourite filters?</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Удалить выделенную запись?</source>
        <translation>Delete the selected record?</translation>
    </message>
    <message>
        <source>Удалить все выделенные записи (всего будет удалено {} записи(ей))?</source>
        <translation>Delete all the selected records ({} records will be deleted)?</translation>
    </message>
    <message>
        <source>Сохранение сценария в базе данных...</source>
        <translation>Saving the script in the database...</translation>
    </message>
    <message>
        <source>Ошибка публикации online-сценария!</source>
        <translation>Error publishing the online script!</translation>
    </message>
    <message>
        <source>Ошибка сохранения online-сценария в базе данных!</source>
        <translation>Error saving the online script in the database!</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Автор</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Программа</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Создан</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Рейтинг</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Оценок</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Ваша оценка</source>
        <translation>Your rating</translation>
    </message>
    <message>
        <source>Загрузок</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Комментарии</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Загрузка online-каталога сценариев...</source>
        <translation>Loading the online script catalogue...</translation>
    </message>
    <message>
        <source>Ошибка загрузки каталога online-сценариев!</source>
        <translation>Error loading the online script catalogue!</translation>
    </message>
    <message>
        <source>Скачивание сценария из online-каталога...</source>
        <translation>Downloading the script from the online catalogue...</translation>
    </message>
    <message>
        <source>Ошибка загрузки online-сценария!</source>
        <translation>Error downloading the online script!</translation>
    </message>
    <message>
        <source>Название сценария должно быть указано обязательно!</source>
        <translation>The script&apos;s title must be given!</translation>
    </message>
    <message>
        <source>Ошибка проверки уникальности online-сценария!</source>
        <translation>Error checking that the online script is unique!</translation>
    </message>
    <message>
        <source>Сценарий с таким названием уже существует!<byte value="xd"/>Выберите другое название.</source>
        <translation>A script with this title already exists!<byte value="xd"/>Choose another title.</translation>
    </message>
    <message>
        <source>Имя автора должно быть указано обязательно!</source>
        <translation>The author&apos;s name must be given!</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить сценарий &quot;{}&quot;?</source>
        <translation>Do you really want to delete the script &quot;{}&quot;?</translation>
    </message>
    <message>
        <source>Удаление сценария из базы данных...</source>
        <translation>Deleting the script from the database...</translation>
    </message>
    <message>
        <source>Ошибка удаления online-сценария из базы данных!</source>
        <translation>Error deleting the online script from the database!</translation>
    </message>
    <message>
        <source>Вы можете оставить свой комментарий:</source>
        <translation>You may leave a comment:</translation>
    </message>
    <message>
        <source>Отправка оценки на сервер...</source>
        <translation>Sending the rating to the server...</translation>
    </message>
    <message>
        <source>Ошибка сохранения оценки online-сценария!</source>
        <translation>Error saving the online script&apos;s rating!</translation>
    </message>
    <message>
        <source>Ошибка просмотра свойств online-сценария!</source>
        <translation>Error viewing the online script&apos;s properties!</translation>
    </message>
    <message>
        <source>Загрузка списка оценок...</source>
        <translation>Loading the list of ratings...</translation>
    </message>
    <message>
        <source>Ошибка просмотра оценок online-сценария!</source>
        <translation>Error viewing the online script&apos;s ratings!</translation>
    </message>
    <message>
        <source>Мой</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>Общий</source>
        <translation>Shared</translation>
    </message>
    <message>
        <source>Универсальный</source>
        <translation>Universal</translation>
    </message>
    <message>
        <source>Скрытый</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>Не задан адрес файла результатов лотереи!<byte value="xd"/><byte value="xd"/>Укажите его на странице &quot;Адреса сервисов&quot; окна &quot;Параметры&quot; (меню &quot;Файл&quot;) или в параметре ResultsUrl секции NETWORK файла конфигурации Kelmora_4r32.ini (например: kelmora config set NETWORK ResultsUrl &lt;адрес&gt;).</source>
        <translation>The address of the lottery&apos;s results file is not set!<byte value="xd"/><byte value="xd"/>Set it on the page &quot;Service addresses&quot; of the &quot;Settings&quot; window (menu &quot;File&quot;) or in the ResultsUrl setting of the NETWORK section of the configuration file Kelmora_4r32.ini (for example: kelmora config set NETWORK ResultsUrl &lt;address&gt;).</translation>
    </message>
    <message>
        <source>Файл результатов лотереи</source>
        <translation>Lottery results file</translation>
    </message>
    <message>
        <source>Online-каталог сценариев и систем</source>
        <translation>Online catalogue of scripts and systems</translation>
    </message>
    <message>
        <source>Описание обновлений программы</source>
        <translation>Program update description</translation>
    </message>
    <message>
        <source>Сервис списков proxy-серверов</source>
        <translation>Proxy-list service</translation>
    </message>
    <message>
        <source>Файл сертификата CA (PEM)</source>
        <translation>CA certificate file (PEM)</translation>
    </message>
    <message>
        <source>Комментарий содержит символы, которые нельзя сохранить в файле регулярных ставок: {}!<byte value="xd"/>Используйте русские или латинские буквы, цифры и знаки.</source>
        <translation>The comment holds characters that cannot be saved in the regular stakes file: {}!<byte value="xd"/>Use Russian or Latin letters, digits and signs.</translation>
    </message>
    <message>
        <source>Загрузка файла регулярных ставок...</source>
        <translation>Loading the regular stakes file...</translation>
    </message>
    <message>
        <source>Ошибка чтения файла регулярных ставок!</source>
        <translation>Error reading the regular stakes file!</translation>
    </message>
    <message>
        <source>Файл &quot;{}&quot; не удалось прочитать, поэтому он не будет перезаписан.</source>
        <translation>The file &quot;{}&quot; could not be read, so it will not be overwritten.</translation>
    </message>
    <message>
        <source>Сохранение файла регулярных ставок...</source>
        <translation>Saving the regular stakes file...</translation>
    </message>
    <message>
        <source>Ошибка записи в файл регулярных ставок!</source>
        <translation>Error writing to the regular stakes file!</translation>
    </message>
    <message>
        <source>Регулярная ставка</source>
        <translation>Regular stake</translation>
    </message>
    <message>
        <source>Создание регулярных ставок...</source>
        <translation>Creating regular stakes...</translation>
    </message>
    <message>
        <source>Удаление регулярных ставок...</source>
        <translation>Deleting regular stakes...</translation>
    </message>
    <message>
        <source>Создание ставки...</source>
        <translation>Creating the stake...</translation>
    </message>
    <message>
        <source>Ошибка добавления записи в файл ставок!<byte value="xd"/><byte value="xd"/>Файл ставок не открыт!</source>
        <translation>Error adding a record to the stakes file!<byte value="xd"/><byte value="xd"/>The stakes file is not open!</translation>
    </message>
    <message>
        <source>Ошибка добавления записи в файл ставок!</source>
        <translation>Error adding a record to the stakes file!</translation>
    </message>
    <message>
        <source>Ошибка восстановления после прерванного теста регулярных ставок!</source>
        <translation>Error recovering from an interrupted test of the regular stakes!</translation>
    </message>
    <message>
        <source>Прерванные ставки по регулярным ставкам отменены: удалено ставок: {}; регулярные ставки не изменились.</source>
        <translation>The interrupted stakes of the regular stakes were undone: stakes deleted: {}; the regular stakes did not change.</translation>
    </message>
    <message>
        <source>Найден журнал прерванных ставок по регулярным ставкам, но файл ставок с тех пор изменился: журнал удалён, ставки и регулярные ставки оставлены как есть.</source>
        <translation>A log of interrupted stakes of the regular stakes was found, but the stakes file changed since: the log was deleted, the stakes and the regular stakes were left as they are.</translation>
    </message>
    <message>
        <source>Создание ставок по регулярным табличным ставкам...</source>
        <translation>Creating stakes by the regular table stakes...</translation>
    </message>
    <message>
        <source>Запись с таким комментарией уже присутствует в списке!<byte value="xd"/>Выберите другой комментарий.</source>
        <translation>A record with this comment is already in the list!<byte value="xd"/>Choose another comment.</translation>
    </message>
    <message>
        <source>Шаг больше 8 по модулю: значения ставок выйдут за пределы 7..14 и такая ставка никогда не совпадёт с тиражом.</source>
        <translation>The step is larger than 8 either way: the stake&apos;s values will leave 7..14 and such a stake will never match a draw.</translation>
    </message>
    <message>
        <source>Выполнение сценария...</source>
        <translation>Running the script...</translation>
    </message>
    <message>
        <source>Сценарий завершен!</source>
        <translation>The script has finished!</translation>
    </message>
    <message>
        <source>Создание всех вариантов фильтров...</source>
        <translation>Creating all filter variants...</translation>
    </message>
    <message>
        <source>Создание начального списка комбинаций...</source>
        <translation>Creating the start list of combinations...</translation>
    </message>
    <message>
        <source>Ошибка записи журнала: {}!</source>
        <translation>Error writing the log: {}!</translation>
    </message>
    <message>
        <source>Цикл: {}</source>
        <translation>Cycle: {}</translation>
    </message>
    <message>
        <source>Строка: {}</source>
        <translation>Line: {}</translation>
    </message>
    <message>
        <source>Ставок: {}</source>
        <translation>Stakes: {}</translation>
    </message>
    <message>
        <source>Фильтр {} из {}: {}</source>
        <translation>Filter {} of {}: {}</translation>
    </message>
    <message>
        <source>Остановить выполнение сценария?</source>
        <translation>Stop the script run?</translation>
    </message>
    <message>
        <source>Файлы журналов не найдены!</source>
        <translation>No log files found!</translation>
    </message>
    <message>
        <source>Поиск файлов журналов...</source>
        <translation>Searching for log files...</translation>
    </message>
    <message>
        <source>Удалено файлов журналов: {}.</source>
        <translation>Log files deleted: {}.</translation>
    </message>
    <message>
        <source>Удалено файлов журналов: {} из {}.</source>
        <translation>Log files deleted: {} of {}.</translation>
    </message>
    <message>
        <source>Выполнение строки {:03d}: &quot;{}&quot;</source>
        <translation>Running line {:03d}: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Создано {} вариантов фильтров.</source>
        <translation>{} filter variants created.</translation>
    </message>
    <message>
        <source>Применение набора фильтров {:03d}: &quot;{}&quot;</source>
        <translation>Applying the filter set {:03d}: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>{ERROR} Фильтры не применялись!</source>
        <translation>{ERROR} The filters were not applied!</translation>
    </message>
    <message>
        <source>{{*}} Добавление ставки, режим: &quot;{}&quot;</source>
        <translation>{{*}} Adding a stake, mode: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>{!} Сценарий остановлен!</source>
        <translation>{!} The script was stopped!</translation>
    </message>
    <message>
        <source>Выполнение сценария прервано, т.к. после применения всех фильтров в списке комбинаций их осталось более одной: {}!<byte value="xd"/><byte value="xd"/>Фильтры: {}</source>
        <translation>The script run was stopped because more than one combination was left in the list after all filters: {}!<byte value="xd"/><byte value="xd"/>Filters: {}</translation>
    </message>
    <message>
        <source>{-} Ставка игнорирована!</source>
        <translation>{-} The stake was ignored!</translation>
    </message>
    <message>
        <source>Создание ставок...</source>
        <translation>Creating stakes...</translation>
    </message>
    <message>
        <source>{{-}} Ставка на тираж {} не добавлена, так как уже имеется в списке ставок: [{}]</source>
        <translation>{{-}} The stake on draw {} was not added, as it is already in the stakes list: [{}]</translation>
    </message>
    <message>
        <source>{{+}} Ставка на тираж {} добавлена в список ставок: [{}]</source>
        <translation>{{+}} The stake on draw {} was added to the stakes list: [{}]</translation>
    </message>
    <message>
        <source>{{#}} Системная игра для {} чисел [ОШИБКА]: &quot;{}&quot;</source>
        <translation>{{#}} System game for {} numbers [ERROR]: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>{{#}} Системная игра для {} чисел [все система]: загружен файл &quot;{}&quot;</source>
        <translation>{{#}} System game for {} numbers [whole system]: loaded the file &quot;{}&quot;</translation>
    </message>
    <message>
        <source>{{#}} Системная игра для {} чисел [система * комбинации]: загружен файл &quot;{}&quot;</source>
        <translation>{{#}} System game for {} numbers [system * combinations]: loaded the file &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Строк: {}</source>
        <translation>Lines: {}</translation>
    </message>
    <message>
        <source>Ошибка записи в файл &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>Файл сценария не удалось прочитать при запуске, поэтому он не будет перезаписан.</source>
        <translation>Error writing to the file &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>The script file could not be read at start-up, so it will not be overwritten.</translation>
    </message>
    <message>
        <source>Удаление строк...</source>
        <translation>Deleting lines...</translation>
    </message>
    <message>
        <source>Генерация новых строк в сценарии...</source>
        <translation>Generating new lines in the script...</translation>
    </message>
    <message>
        <source>Строку<byte value="xd"/><byte value="xd"/>{}<byte value="xd"/><byte value="xd"/>невозможно добавить в сценарий!</source>
        <translation>The line<byte value="xd"/><byte value="xd"/>{}<byte value="xd"/><byte value="xd"/>cannot be added to the script!</translation>
    </message>
    <message>
        <source>Тест заменит текущий список комбинаций и историю фильтров полным списком, а смещение тиражей будет меняться по ходу теста.<byte value="xd"/><byte value="xd"/>После теста прежний список и его историю можно вернуть командой &quot;Отменить&quot; (Ctrl+Z).<byte value="xd"/><byte value="xd"/>Начать тест?</source>
        <translation>The test will replace the current combination list and the filter history with the full list, and the draws offset will change as the test goes on.<byte value="xd"/><byte value="xd"/>After the test the former list and its history can be restored with &quot;Undo&quot; (Ctrl+Z).<byte value="xd"/><byte value="xd"/>Start the test?</translation>
    </message>
    <message>
        <source>Тест остановлен на тираже {} (смещение {}).</source>
        <translation>The test was stopped at draw {} (offset {}).</translation>
    </message>
    <message>
        <source>Цикл: 0</source>
        <translation>Cycle: 0</translation>
    </message>
    <message>
        <source>Строка: 0</source>
        <translation>Line: 0</translation>
    </message>
    <message>
        <source>Ошибка запуска программы!</source>
        <translation>Error starting the program!</translation>
    </message>
    <message>
        <source>Ошибка загрузки параметров программы!</source>
        <translation>Error loading the program&apos;s settings!</translation>
    </message>
    <message>
        <source>Загрузка файла конфигурации...</source>
        <translation>Loading the configuration file...</translation>
    </message>
    <message>
        <source>Ошибка чтения файла конфигурации!</source>
        <translation>Error reading the configuration file!</translation>
    </message>
    <message>
        <source>Ошибка инициализации программы!</source>
        <translation>Error initialising the program!</translation>
    </message>
    <message>
        <source>Инициализация...</source>
        <translation>Initialising...</translation>
    </message>
    <message>
        <source>Сохранение файла конфигурации...</source>
        <translation>Saving the configuration file...</translation>
    </message>
    <message>
        <source>Ошибка записи в файл конфигурации!</source>
        <translation>Error writing to the configuration file!</translation>
    </message>
    <message>
        <source>Ошибка сохранения параметров программы!</source>
        <translation>Error saving the program&apos;s settings!</translation>
    </message>
    <message>
        <source>Архив тиражей: {}</source>
        <translation>Draws archive: {}</translation>
    </message>
    <message>
        <source>Следующий тираж: {}</source>
        <translation>Next draw: {}</translation>
    </message>
    <message>
        <source>Комбинаций: 0</source>
        <translation>Combinations: 0</translation>
    </message>
    <message>
        <source>Ставок: 0</source>
        <translation>Stakes: 0</translation>
    </message>
    <message>
        <source>Рейтинг: 0</source>
        <translation>Rating: 0</translation>
    </message>
    <message>
        <source>Номер тиража:</source>
        <translation>Draw number:</translation>
    </message>
    <message>
        <source>Дата тиража:</source>
        <translation>Draw date:</translation>
    </message>
    <message>
        <source>Загрузка файла тиражей...</source>
        <translation>Loading the draws file...</translation>
    </message>
    <message>
        <source>Ошибка чтения файла тиражей!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error reading the draws file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>В архиве тиражей есть повторяющиеся номера: {} тираж(ей) имеют тот же номер, что и более новый тираж. Поиск тиража по номеру (проверка ставок, удаление, сведения о тираже) находит только один из них.<byte value="xd"/><byte value="xd"/>Оставить самый новый тираж каждого номера: «Архив тиражей» → «Удалить повторяющиеся номера» (kelmora draws delete --repeated).</source>
        <translation>The draws archive has repeated numbers: {} draw(s) have the same number as a newer draw. Looking up a draw by its number (checking stakes, deleting, draw details) finds only one of them.<byte value="xd"/><byte value="xd"/>To keep the newest draw of each number: &quot;Draws archive&quot; → &quot;Delete repeated numbers&quot; (kelmora draws delete --repeated).</translation>
    </message>
    <message>
        <source>Ошибка записи в файл тиражей!<byte value="xd"/><byte value="xd"/>Файл тиражей не удалось прочитать, поэтому он не будет перезаписан.<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error writing to the draws file!<byte value="xd"/><byte value="xd"/>The draws file could not be read, so it will not be overwritten.<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Сохранение файла тиражей...</source>
        <translation>Saving the draws file...</translation>
    </message>
    <message>
        <source>Ошибка записи в файл тиражей!</source>
        <translation>Error writing to the draws file!</translation>
    </message>
    <message>
        <source>Запись со индексом -1 в файле данных не найдена!<byte value="xd"/><byte value="xd"/>Тиража с номером {} в архиве нет.</source>
        <translation>The record with index -1 was not found in the data file!<byte value="xd"/><byte value="xd"/>There is no draw number {} in the archive.</translation>
    </message>
    <message>
        <source>Удаление выделенных тиражей....</source>
        <translation>Deleting the selected draws....</translation>
    </message>
    <message>
        <source>В архиве тиражей нет повторяющихся номеров.</source>
        <translation>The draws archive has no repeated numbers.</translation>
    </message>
    <message>
        <source>Удаление тиражей с повторяющимися номерами....</source>
        <translation>Deleting the draws with repeated numbers....</translation>
    </message>
    <message>
        <source>Импорт тиражей из файла &quot;{}&quot;...</source>
        <translation>Importing draws from the file &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Импортировано тиражей: {}.</source>
        <translation>Draws imported: {}.</translation>
    </message>
    <message>
        <source>Импортировано тиражей: {}. Пропущено строк, которые не являются тиражами (не те поля или значения не карты 7..A): {}.<byte value="xd"/><byte value="xd"/>Первая из них, строка {}: &quot;{}&quot;</source>
        <translation>Draws imported: {}. Skipped lines that are no draws (wrong fields or values that are no cards 7..A): {}.<byte value="xd"/><byte value="xd"/>The first of them, line {}: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Экспорт тиражей в файл &quot;{}&quot;...</source>
        <translation>Exporting draws to the file &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Добавлено тиражей: {}. {}</source>
        <translation>Draws added: {}. {}</translation>
    </message>
    <message>
        <source>Ошибка загрузки архива тиражей с сайта: &quot;{}&quot;</source>
        <translation>Error downloading the draws archive from the site: &quot;{}&quot;</translation>
    </message>
    <message>
        <source>{}<byte value="xd"/><byte value="xd"/>Повторить попытку?</source>
        <translation>{}<byte value="xd"/><byte value="xd"/>Try again?</translation>
    </message>
    <message>
        <source>Обновить список тиражей?<byte value="xd"/><byte value="xd"/>Для выполнения обновления необходимо действующее подключение к сети Интернет.</source>
        <translation>Update the draws list?<byte value="xd"/><byte value="xd"/>The update needs a working Internet connection.</translation>
    </message>
    <message>
        <source>Поиск proxy-серверов</source>
        <translation>Searching for proxy servers</translation>
    </message>
    <message>
        <source>Неизвестный параметр конфигурации: [{}] {}<byte value="xd"/><byte value="xd"/>Список параметров: kelmora config show</source>
        <translation>Unknown configuration setting: [{}] {}<byte value="xd"/><byte value="xd"/>List of settings: kelmora config show</translation>
    </message>
    <message>
        <source>процесс {}</source>
        <translation>process {}</translation>
    </message>
    <message>
        <source>процесс {} ({})</source>
        <translation>process {} ({})</translation>
    </message>
    <message>
        <source>другая программа</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>Папка данных &quot;{}&quot; занята: с ней работает {}. Ожидание до {} мс...</source>
        <translation>The data folder &quot;{}&quot; is busy: {} works with it. Waiting up to {} ms...</translation>
    </message>
    <message>
        <source>Папка данных &quot;{}&quot; занята: с ней уже работает другая копия программы или другая команда kelmora ({}). Одновременно с одной папкой данных может работать только одна программа.</source>
        <translation>The data folder &quot;{}&quot; is busy: another copy of the program or another kelmora command already works with it ({}). Only one program at a time can work with a data folder.</translation>
    </message>
    <message>
        <source>Файл ставок в папке данных &quot;{}&quot; не будет открыт: {}</source>
        <translation>The stakes file in the data folder &quot;{}&quot; will not be opened: {}</translation>
    </message>
    <message>
        <source>Нет доступа на запись к папке данных &quot;{}&quot;: {}</source>
        <translation>No write access to the data folder &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Файл ставок в папке данных &quot;{}&quot; не удалось открыть: {}</source>
        <translation>The stakes file in the data folder &quot;{}&quot; could not be opened: {}</translation>
    </message>
    <message>
        <source>Ошибка чтения файла ставок!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error reading the stakes file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Файл ставок в папке данных &quot;{}&quot; не удалось прочитать.</source>
        <translation>The stakes file in the data folder &quot;{}&quot; could not be read.</translation>
    </message>
    <message>
        <source>Невозможно получить монопольный доступ к файлам данных!<byte value="xd"/><byte value="xd"/>{}<byte value="xd"/><byte value="xd"/>Программа будет закрыта!</source>
        <translation>Cannot get exclusive access to the data files!<byte value="xd"/><byte value="xd"/>{}<byte value="xd"/><byte value="xd"/>The program will close!</translation>
    </message>
    <message>
        <source>Сохранение файла ставок...</source>
        <translation>Saving the stakes file...</translation>
    </message>
    <message>
        <source>Ошибка записи в файл ставок!</source>
        <translation>Error writing to the stakes file!</translation>
    </message>
    <message>
        <source>Ошибка поиска обновлений!<byte value="xd"/><byte value="xd"/>Не задан адрес описания обновлений: параметр UpdateUrl секции NETWORK файла конфигурации Kelmora_4r32.ini.</source>
        <translation>Error searching for updates!<byte value="xd"/><byte value="xd"/>The address of the update description is not set: the UpdateUrl setting of the NETWORK section of the configuration file Kelmora_4r32.ini.</translation>
    </message>
    <message>
        <source>Некорректный размер канала: {}. Используется размер канала {}.</source>
        <translation>Invalid channel size: {}. The channel size {} is used.</translation>
    </message>
    <message>
        <source>Файл ставок не открыт!</source>
        <translation>The stakes file is not open!</translation>
    </message>
    <message>
        <source>Ставка &quot;вручную&quot;</source>
        <translation>&quot;Manual&quot; stake</translation>
    </message>
    <message>
        <source>Загрузка файла ставок...</source>
        <translation>Loading the stakes file...</translation>
    </message>
    <message>
        <source>Обнаружен файл ставок устаревшей версии - имеющиеся в файле ставки будут удалены!</source>
        <translation>A stakes file of an outdated version was found - the stakes in it will be deleted!</translation>
    </message>
    <message>
        <source>Последняя запись файла ставок записана не полностью и удалена, остальные ставки сохранены!</source>
        <translation>The last record of the stakes file was incomplete and was deleted, the other stakes are kept!</translation>
    </message>
    <message>
        <source>Ошибка чтения записи из файла ставок!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error reading a record from the stakes file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Ошибка добавления записи в файл ставок!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error adding a record to the stakes file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Проверка результатов ставок...</source>
        <translation>Checking the stakes&apos; results...</translation>
    </message>
    <message>
        <source>Проверка результатов ставок ( завершено {:.0f} % )...</source>
        <translation>Checking the stakes&apos; results ( {:.0f} % done )...</translation>
    </message>
    <message>
        <source>Ошибка проверки ставок!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error checking the stakes!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Ошибка удаления записи из файла ставок!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error deleting a record from the stakes file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Удаление ставок...</source>
        <translation>Deleting stakes...</translation>
    </message>
    <message>
        <source>Для построения графиков необходимо, чтобы в выделенном диапазоне данных было более одного тиража!</source>
        <translation>Charts need more than one draw in the selected range of data!</translation>
    </message>
    <message>
        <source>Рейтинг: {}</source>
        <translation>Rating: {}</translation>
    </message>
    <message>
        <source>Загрузка файла рейтинга...</source>
        <translation>Loading the rating file...</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Копия файла сохранена как &quot;{}.old&quot;.</source>
        <translation><byte value="xd"/><byte value="xd"/>A copy of the file was saved as &quot;{}.old&quot;.</translation>
    </message>
    <message>
        <source>Ошибка чтения файла рейтинга!<byte value="xd"/><byte value="xd"/>{}{}</source>
        <translation>Error reading the rating file!<byte value="xd"/><byte value="xd"/>{}{}</translation>
    </message>
    <message>
        <source>Ошибка чтения файла рейтинга!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error reading the rating file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Рейтинг восстановлен: добавлено проверенных ставок: {}</source>
        <translation>Rating restored: checked stakes added: {}</translation>
    </message>
    <message>
        <source>Файл рейтинга &quot;{}&quot; прочитан не полностью, поэтому он не будет перезаписан. Чтобы построить рейтинг заново по текущим ставкам, выполните &quot;Обновить рейтинг&quot;.</source>
        <translation>The rating file &quot;{}&quot; was not read completely, so it will not be overwritten. To rebuild the rating from the current stakes, run &quot;Refresh rating&quot;.</translation>
    </message>
    <message>
        <source>Сохранение файла рейтинга...</source>
        <translation>Saving the rating file...</translation>
    </message>
    <message>
        <source>Ошибка записи в файл рейтинга!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error writing to the rating file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Сортировка рейтинга...</source>
        <translation>Sorting the rating...</translation>
    </message>
    <message>
        <source>Пересчитать рейтинг только по текущим ставкам?<byte value="xd"/><byte value="xd"/>Накопленные ранее данные по удаленным ставкам будут потеряны.</source>
        <translation>Recompute the rating from the current stakes only?<byte value="xd"/><byte value="xd"/>The data gathered earlier on deleted stakes will be lost.</translation>
    </message>
    <message>
        <source>Обновление рейтинга...</source>
        <translation>Refreshing the rating...</translation>
    </message>
    <message>
        <source>Ошибка обновления рейтинга!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error refreshing the rating!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Экспорт в CSV-файл...</source>
        <translation>Exporting to a CSV file...</translation>
    </message>
    <message>
        <source>Создание графиков...</source>
        <translation>Building the charts...</translation>
    </message>
    <message>
        <source>Суммарный профит ставок по тиражу</source>
        <translation>Total profit of the stakes by draw</translation>
    </message>
    <message>
        <source>Накопленное значение</source>
        <translation>Running total</translation>
    </message>
    <message>
        <source>Нормальные значения</source>
        <translation>Normal values</translation>
    </message>
    <message>
        <source>Ошибка открытия файла данных для полного набора вариантов!<byte value="xd"/><byte value="xd"/>Имя файла: {}</source>
        <translation>Error opening the data file for the full set of variants!<byte value="xd"/><byte value="xd"/>File name: {}</translation>
    </message>
    <message>
        <source>Ошибка создания файла данных для полного набора вариантов!<byte value="xd"/><byte value="xd"/>Имя файла: {}</source>
        <translation>Error creating the data file for the full set of variants!<byte value="xd"/><byte value="xd"/>File name: {}</translation>
    </message>
    <message>
        <source>Некорректное количество тиражей: {}!</source>
        <translation>Invalid number of draws: {}!</translation>
    </message>
    <message>
        <source>Ссылка системы &quot;{}&quot; не открыта: открываются только адреса http:// и https://</source>
        <translation>The system&apos;s link &quot;{}&quot; was not opened: only http:// and https:// addresses are opened</translation>
    </message>
    <message>
        <source>Ошибка загрузки комбинаций системы!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error loading the system&apos;s combinations!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Числа</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>Блок</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Комбинаций</source>
        <translation>Combinations</translation>
    </message>
    <message>
        <source>Дата создания</source>
        <translation>Created on</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ссылка</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Загружена</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>Загрузка списка систем...</source>
        <translation>Loading the systems list...</translation>
    </message>
    <message>
        <source>Ошибка загрузки списка систем!</source>
        <translation>Error loading the systems list!</translation>
    </message>
    <message>
        <source>Список систем не доступен!</source>
        <translation>The systems list is not available!</translation>
    </message>
    <message>
        <source>Загрузка &quot;{}&quot;...</source>
        <translation>Downloading &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Ошибка загрузки системы #{}!</source>
        <translation>Error downloading the system #{}!</translation>
    </message>
    <message>
        <source>Количество скачанных комбинаций ( {} ) отличается от ожидаемого значения ( {} )</source>
        <translation>The number of downloaded combinations ( {} ) differs from the expected one ( {} )</translation>
    </message>
    <message>
        <source>Удаление &quot;{}&quot;...</source>
        <translation>Deleting &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Сохранение &quot;{}&quot;...</source>
        <translation>Saving &quot;{}&quot;...</translation>
    </message>
    <message>
        <source>Ошибка сохранения системы #{}!</source>
        <translation>Error saving the system #{}!</translation>
    </message>
    <message>
        <source>Вы можете удалять только свои системы!</source>
        <translation>You can delete only your own systems!</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить систему &quot;{}&quot;?</source>
        <translation>Do you really want to delete the system &quot;{}&quot;?</translation>
    </message>
    <message>
        <source>Количество тиражей для обучения и проверки должно быть не меньше 1, а вместе не больше {}!</source>
        <translation>The numbers of draws for training and for checking must be at least 1 each and at most {} together!</translation>
    </message>
    <message>
        <source>Проверка на новых тиражах...</source>
        <translation>Checking on new draws...</translation>
    </message>
    <message>
        <source>Файл параметров не удалось прочитать, поэтому он не будет перезаписан.<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>The settings file could not be read, so it will not be overwritten.<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Построение схемы выпадения номеров...</source>
        <translation>Building the scheme of drawn numbers...</translation>
    </message>
    <message>
        <source>Анализ тиражей и построение графиков...</source>
        <translation>Analysing the draws and building the graphs...</translation>
    </message>
    <message>
        <source>Обновление карты тиражей...</source>
        <translation>Refreshing the draws card...</translation>
    </message>
    <message>
        <source>Построение статистики по дням недели...</source>
        <translation>Building the statistics by weekdays...</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Схема</source>
        <translation>Scheme</translation>
    </message>
    <message>
        <source>Неделя</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>Идет сбор статистики....</source>
        <translation>Gathering statistics....</translation>
    </message>
    <message>
        <source>Книга Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Экспорт в Microsoft Excel...</source>
        <translation>Exporting to Microsoft Excel...</translation>
    </message>
    <message>
        <source>Схема выпадения номеров</source>
        <translation>Scheme of drawn numbers</translation>
    </message>
    <message>
        <source>Количество тиражей, использующихся для расчета статистики</source>
        <translation>Number of draws used to compute the statistic</translation>
    </message>
    <message>
        <source>Списки сравнения</source>
        <translation>Comparison lists</translation>
    </message>
    <message>
        <source>Количество тиражей, использующихся для расчета статистики в списке %1</source>
        <translation>Number of draws used to compute the statistic in list %1</translation>
    </message>
    <message>
        <source>Кол-во</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Тип графика</source>
        <translation>Graph type</translation>
    </message>
    <message>
        <source>Количество тиражей, использующихся для построения графиков</source>
        <translation>Number of draws used to build the graphs</translation>
    </message>
    <message>
        <source>Отображать метки на графике</source>
        <translation>Show labels on the graph</translation>
    </message>
    <message>
        <source>Выберите тип графика в списке «Тип графика»: график строится сразу, кнопка «Обновить» строит его заново.</source>
        <translation>Choose a graph type in the list &quot;Graph type&quot;: the graph is drawn at once, the button &quot;Refresh&quot; draws it again.</translation>
    </message>
    <message>
        <source>Карта тиражей</source>
        <translation>Draws card</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Отображать метки на графиках</source>
        <translation>Show labels on the charts</translation>
    </message>
    <message>
        <source>№ п.п.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Примененные фильтры</source>
        <translation>Applied filters</translation>
    </message>
    <message>
        <source>Значения</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Файлы комбинаций (*.lcv)</source>
        <translation>Combination files (*.lcv)</translation>
    </message>
    <message>
        <source>Исключить указанное количество последних тиражей из списка комбинаций</source>
        <translation>Exclude the given number of last draws from the combination list</translation>
    </message>
    <message>
        <source>Исключить последние тиражи:</source>
        <translation>Exclude the last draws:</translation>
    </message>
    <message>
        <source>[-] Тиражи</source>
        <translation>[-] Draws</translation>
    </message>
    <message>
        <source>Комбинации</source>
        <translation>Combinations</translation>
    </message>
    <message>
        <source>Параметры анализа</source>
        <translation>Analysis settings</translation>
    </message>
    <message>
        <source>Количество столбцов</source>
        <translation>Number of columns</translation>
    </message>
    <message>
        <source>Количество строк</source>
        <translation>Number of rows</translation>
    </message>
    <message>
        <source>Размер матрицы:</source>
        <translation>Matrix size:</translation>
    </message>
    <message>
        <source>Ширина канала</source>
        <translation>Channel width</translation>
    </message>
    <message>
        <source>Размер канала:</source>
        <translation>Channel size:</translation>
    </message>
    <message>
        <source>Стоимость одной ставки</source>
        <translation>Cost of one stake</translation>
    </message>
    <message>
        <source>Стоимость ставки:</source>
        <translation>Stake cost:</translation>
    </message>
    <message>
        <source>все ядра</source>
        <translation>all cores</translation>
    </message>
    <message>
        <source>Сколько потоков применяют варианты фильтров при выполнении и тестировании сценариев (0 — все ядра процессора). Результаты от этого не зависят, меняется только скорость.</source>
        <translation>How many threads apply the filter variants when scripts run and are tested (0 means all processor cores). The results do not depend on it, only the speed does.</translation>
    </message>
    <message>
        <source>Потоков для сценариев:</source>
        <translation>Threads for scripts:</translation>
    </message>
    <message>
        <source> Коэффициенты для поля &quot;Вес&quot; </source>
        <translation> Coefficients for the field &quot;Weight&quot; </translation>
    </message>
    <message>
        <source>Количество:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>Отклонение:</source>
        <translation>Deviation:</translation>
    </message>
    <message>
        <source>Глубина:</source>
        <translation>Depth:</translation>
    </message>
    <message>
        <source>Использовать значения в %</source>
        <translation>Use values in %</translation>
    </message>
    <message>
        <source>Использовать абсолютные значения</source>
        <translation>Use absolute values</translation>
    </message>
    <message>
        <source>Размеры выигрышей:</source>
        <translation>Winnings:</translation>
    </message>
    <message>
        <source>Сумма выигрыша</source>
        <translation>Winning amount</translation>
    </message>
    <message>
        <source>Сегменты матрицы:</source>
        <translation>Matrix segments:</translation>
    </message>
    <message>
        <source>Адреса служб, к которым обращается программа (секция NETWORK файла конфигурации). Пустой адрес отключает службу или ссылку.</source>
        <translation>Addresses of the services the program talks to (the NETWORK section of the configuration file). An empty address turns the service or the link off.</translation>
    </message>
    <message>
        <source>Параметр %1 секции NETWORK</source>
        <translation>Setting %1 of the NETWORK section</translation>
    </message>
    <message>
        <source>/путь/к/файлу.pem</source>
        <translation>/path/to/file.pem</translation>
    </message>
    <message>
        <source>Адреса сервисов</source>
        <translation>Service addresses</translation>
    </message>
    <message>
        <source>Некорректное значение: {}!<byte value="xd"/><byte value="xd"/>Укажите любое число от 1 до 9</source>
        <translation>Invalid value: {}!<byte value="xd"/><byte value="xd"/>Give any number from 1 to 9</translation>
    </message>
    <message>
        <source>Используемая формула</source>
        <translation>Formula used</translation>
    </message>
    <message>
        <source>Количество используемых знаков после запятой</source>
        <translation>Number of decimal places used</translation>
    </message>
    <message>
        <source>Формула %1:</source>
        <translation>Formula %1:</translation>
    </message>
    <message>
        <source>Используемые переменные:
n1, n2, n3, ..., nX - числа текущего тиража
p1, p2, p3, ..., pX - числа предыдущего тиража</source>
        <translation>Variables:
n1, n2, n3, ..., nX - numbers of the current draw
p1, p2, p3, ..., pX - numbers of the previous draw</translation>
    </message>
    <message>
        <source>Формула %1 не может быть вычислена: проверьте скобки, знаки действий и имена переменных.</source>
        <translation>Formula %1 cannot be computed: check the brackets, the operators and the variable names.</translation>
    </message>
    <message>
        <source>Данные тиража</source>
        <translation>Draw data</translation>
    </message>
    <message>
        <source>Номер тиража</source>
        <translation>Draw number</translation>
    </message>
    <message>
        <source>Выпавшие числа, разделенные точкой с запятой или запятой:</source>
        <translation>Drawn numbers, separated by semicolons or commas:</translation>
    </message>
    <message>
        <source>Дата и время тиража:</source>
        <translation>Draw date and time:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Подробная информация</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Количество столбцов:</source>
        <translation>Number of columns:</translation>
    </message>
    <message>
        <source>Свойство</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Тираж</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Дата тиража</source>
        <translation>Draw date</translation>
    </message>
    <message>
        <source>Смещение относительно последнего загруженного номера тиража</source>
        <translation>Offset from the last loaded draw number</translation>
    </message>
    <message>
        <source>Смещение назад:</source>
        <translation>Offset back:</translation>
    </message>
    <message>
        <source>добавьте тираж кнопкой «%1»</source>
        <translation>add a draw with the button &quot;%1&quot;</translation>
    </message>
    <message>
        <source>импортируйте CSV-файл командой «Архив тиражей» → «%1»</source>
        <translation>import a CSV file with &quot;Draws archive&quot; → &quot;%1&quot;</translation>
    </message>
    <message>
        <source>загрузите тиражи с сайта лотереи кнопкой «%1»</source>
        <translation>download the draws from the lottery&apos;s site with the button &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Архив тиражей пуст.</source>
        <translation>The draws archive is empty.</translation>
    </message>
    <message>
        <source> или </source>
        <translation> or </translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Тип фильтра:</source>
        <translation>Filter type:</translation>
    </message>
    <message>
        <source>Количество тиражей:</source>
        <translation>Number of draws:</translation>
    </message>
    <message>
        <source>Сортировать по столбцу:</source>
        <translation>Sort by column:</translation>
    </message>
    <message>
        <source>Сверху-вниз</source>
        <translation>Top down</translation>
    </message>
    <message>
        <source>Снизу-вверх</source>
        <translation>Bottom up</translation>
    </message>
    <message>
        <source>Направление:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>Режим фильтра:</source>
        <translation>Filter mode:</translation>
    </message>
    <message>
        <source>Использовать режим одновременного выделения нескольких значений в списке</source>
        <translation>Select several values in the list at once</translation>
    </message>
    <message>
        <source>Режим выделения значений в списке статистики:</source>
        <translation>Value selection mode in the statistics list:</translation>
    </message>
    <message>
        <source>Значения:</source>
        <translation>Values:</translation>
    </message>
    <message>
        <source>Коэффициенты для расчета значений &quot;Вес&quot;</source>
        <translation>Coefficients for computing the &quot;Weight&quot; values</translation>
    </message>
    <message>
        <source>Использовать приведенные ниже коэффициенты для расчета значений &quot;Вес&quot;</source>
        <translation>Use the coefficients below to compute the &quot;Weight&quot; values</translation>
    </message>
    <message>
        <source>Остановка по:</source>
        <translation>Stop by:</translation>
    </message>
    <message>
        <source>Значение:</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>Описание методики расчета</source>
        <translation>Description of the method</translation>
    </message>
    <message>
        <source>методов</source>
        <translation>methods</translation>
    </message>
    <message>
        <source>метод</source>
        <translation>method</translation>
    </message>
    <message>
        <source>метода</source>
        <translation>methods</translation>
    </message>
    <message>
        <source>Наименования фильтров (*.flt)</source>
        <translation>Filter names (*.flt)</translation>
    </message>
    <message>
        <source>Менеджер избранных методов расчета статистики</source>
        <translation>Manager of favourite statistic methods</translation>
    </message>
    <message>
        <source>Переименование</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Введите наименование фильтра:</source>
        <translation>Enter the filter&apos;s name:</translation>
    </message>
    <message>
        <source>Экспорт названий</source>
        <translation>Export names</translation>
    </message>
    <message>
        <source>Импорт названий</source>
        <translation>Import names</translation>
    </message>
    <message>
        <source>Отметьте методы расчета статистики, которые Вы хотите использовать:</source>
        <translation>Mark the statistic methods you want to use:</translation>
    </message>
    <message>
        <source>Выбрать все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Поставить отметки у всех фильтров</source>
        <translation>Mark all filters</translation>
    </message>
    <message>
        <source>Сбросить все</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Снять отметки со всех фильтров</source>
        <translation>Unmark all filters</translation>
    </message>
    <message>
        <source>Выбрать группу</source>
        <translation>Select group</translation>
    </message>
    <message>
        <source>Поставить отметки у всех фильтров группы</source>
        <translation>Mark all filters of the group</translation>
    </message>
    <message>
        <source>Сбросить группу</source>
        <translation>Clear group</translation>
    </message>
    <message>
        <source>Снять отметки со всех фильтров группы</source>
        <translation>Unmark all filters of the group</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Переименовать фильтр</source>
        <translation>Rename the filter</translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Вернуть наименование &quot;по умолчанию&quot;</source>
        <translation>Restore the &quot;default&quot; name</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Справочная информация о выделенном методе расчета статистики</source>
        <translation>Help on the selected statistic method</translation>
    </message>
    <message>
        <source>Импорт названий фильтров из файла</source>
        <translation>Import filter names from a file</translation>
    </message>
    <message>
        <source>Экспорт названий фильтров в файл</source>
        <translation>Export filter names to a file</translation>
    </message>
    <message>
        <source>всего %1 %2</source>
        <translation>%1 %2 in all</translation>
    </message>
    <message>
        <source> Параметры вывода наименований в списках методов расчета статистики </source>
        <translation> Display of names in the lists of statistic methods </translation>
    </message>
    <message>
        <source>Сортировать списки по названию метода</source>
        <translation>Sort the lists by method name</translation>
    </message>
    <message>
        <source>Отображать идентификатор группы { xxx } перед названием метода</source>
        <translation>Show the group identifier { xxx } before the method name</translation>
    </message>
    <message>
        <source>Отображать особенности метода [ YYY ] после названия метода</source>
        <translation>Show the method&apos;s features [ YYY ] after the method name</translation>
    </message>
    <message>
        <source>Создание нового списка комбинаций</source>
        <translation>New combination list</translation>
    </message>
    <message>
        <source>Режим генерации списка комбинаций:</source>
        <translation>Combination list generation mode:</translation>
    </message>
    <message>
        <source>Режим генерации списка комбинаций</source>
        <translation>Combination list generation mode</translation>
    </message>
    <message>
        <source>Мои числа или имя файла для загрузки:</source>
        <translation>My numbers or the name of a file to load:</translation>
    </message>
    <message>
        <source>Список &quot;моих чисел&quot; через точку с запятой или имя файла для режима &quot;Загрузка из файла&quot;</source>
        <translation>The list of &quot;my numbers&quot; separated by semicolons, or a file name for the mode &quot;Load from a file&quot;</translation>
    </message>
    <message>
        <source>Выбор файла</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>Сохранить эти параметры для генерации комбинаций &quot;по умолчанию&quot;</source>
        <translation>Save these settings as the &quot;default&quot; for generating combinations</translation>
    </message>
    <message>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Анализ тиражей лотереи &quot;4 из 32&quot;: архив тиражей (ввод, импорт и экспорт), таблица и график статистики по окну последних тиражей со сравнением с нормой, фильтрация 4096 комбинаций по выбранным значениям статистики с отменой и историей фильтров.</source>
        <translation>Analysis of the draws of the &quot;4 of 32&quot; lottery: the draws archive (entry, import and export), the table and chart of a statistic over a window of recent draws compared with the norm, filtering of the 4096 combinations by chosen statistic values with undo and a filter history.</translation>
    </message>
    <message>
        <source>Справочная информация</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Добро пожаловать в Kelmora 4r32!

Перед началом работы рекомендуем ознакомиться с руководством пользователя: в нем описаны архив тиражей, расчет статистики, ее график и сравнение с нормой, фильтрация комбинаций и параметры системы.</source>
        <translation>Welcome to Kelmora 4r32!

Before you start, we recommend reading the user guide: it describes the draws archive, computing statistics, their chart and the comparison with the norm, filtering combinations and the program settings.</translation>
    </message>
    <message>
        <source>Открыть справку</source>
        <translation>Open the help</translation>
    </message>
    <message>
        <source>Больше не показывать данный диалог</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Название сценария</source>
        <translation>Script title</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Автор сценария</source>
        <translation>Script author</translation>
    </message>
    <message>
        <source>Автор:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Язык сценария</source>
        <translation>Script language</translation>
    </message>
    <message>
        <source>Язык:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source> Применяемость </source>
        <translation> Applicability </translation>
    </message>
    <message>
        <source>В каком приложении можно использовать данный сценарий</source>
        <translation>In which program this script can be used</translation>
    </message>
    <message>
        <source>Только в &quot;%1&quot;</source>
        <translation>Only in &quot;%1&quot;</translation>
    </message>
    <message>
        <source>В любом приложении Orvane</source>
        <translation>In any Orvane program</translation>
    </message>
    <message>
        <source> Доступность </source>
        <translation> Availability </translation>
    </message>
    <message>
        <source>Разрешаете ли Вы использовать данный сценарий другим членам сообщества</source>
        <translation>Do you allow other members of the community to use this script</translation>
    </message>
    <message>
        <source>Сценарий виден всем пользователям</source>
        <translation>The script is visible to all users</translation>
    </message>
    <message>
        <source>Сценарий виден только мне</source>
        <translation>The script is visible to me only</translation>
    </message>
    <message>
        <source>Описание:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Отправить сценарий на сервер</source>
        <translation>Send the script to the server</translation>
    </message>
    <message>
        <source>Закрыть окно</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Оценки пользователей</source>
        <translation>Users&apos; ratings</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Найдена новая версия программы</source>
        <translation>A new version of the program was found</translation>
    </message>
    <message>
        <source>Текущая версия программы:</source>
        <translation>Current version of the program:</translation>
    </message>
    <message>
        <source>Новая версия программы:</source>
        <translation>New version of the program:</translation>
    </message>
    <message>
        <source>Описание версии:</source>
        <translation>Version notes:</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Установить это обновление</source>
        <translation>Install this update</translation>
    </message>
    <message>
        <source>Отказаться от обновления</source>
        <translation>Decline the update</translation>
    </message>
    <message>
        <source>Фильтр сценариев</source>
        <translation>Script filter</translation>
    </message>
    <message>
        <source>Скачать</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Адрес online-каталога не задан: укажите его на странице «Адреса сервисов» окна «Параметры» (меню «Файл»).</source>
        <translation>The online catalogue&apos;s address is not set: set it on the page &quot;Service addresses&quot; of the &quot;Settings&quot; window (menu &quot;File&quot;).</translation>
    </message>
    <message>
        <source>Каталог пуст. Загрузите его командой «Обновить» в контекстном меню этого списка.</source>
        <translation>The catalogue is empty. Load it with &quot;Refresh&quot; in the context menu of this list.</translation>
    </message>
    <message>
        <source>Архив тиражей</source>
        <translation>Draws archive</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Ставки</source>
        <translation>Stakes</translation>
    </message>
    <message>
        <source> версия </source>
        <translation> version </translation>
    </message>
    <message>
        <source>Ошибка завершения программы!</source>
        <translation>Error closing the program!</translation>
    </message>
    <message>
        <source>Введите данные следующего тиража</source>
        <translation>Enter the data of the next draw</translation>
    </message>
    <message>
        <source>CSV-файлы (*.csv);;Все файлы (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>CSV-файлы (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Регуляры</source>
        <translation>Regulars</translation>
    </message>
    <message>
        <source>Системы</source>
        <translation>Systems</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Автозагрузка при запуске программы</source>
        <translation>Automatic download at start-up</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Эффективность (столбцы E0..n)</source>
        <translation>Efficiency (columns E0..n)</translation>
    </message>
    <message>
        <source>Online-каталог сценариев</source>
        <translation>Online script catalogue</translation>
    </message>
    <message>
        <source>Оценить</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Вкладка &quot;Системы&quot;</source>
        <translation>&quot;Systems&quot; tab</translation>
    </message>
    <message>
        <source>Страница &quot;Архив тиражей&quot;: кнопки</source>
        <translation>Page &quot;Draws archive&quot;: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню списка тиражей</source>
        <translation>Context menu of the draws list</translation>
    </message>
    <message>
        <source>Страница &quot;Комбинации&quot;: кнопки</source>
        <translation>Page &quot;Combinations&quot;: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню списка комбинаций</source>
        <translation>Context menu of the combination list</translation>
    </message>
    <message>
        <source>Страница &quot;Статистика&quot;: кнопки</source>
        <translation>Page &quot;Statistics&quot;: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню таблицы статистики</source>
        <translation>Context menu of the statistics table</translation>
    </message>
    <message>
        <source>Контекстное меню графика статистики</source>
        <translation>Context menu of the statistics chart</translation>
    </message>
    <message>
        <source>Страница &quot;Графики&quot;: кнопки</source>
        <translation>Page &quot;Graphs&quot;: buttons</translation>
    </message>
    <message>
        <source>Страница &quot;Карта&quot;: кнопки</source>
        <translation>Page &quot;Card&quot;: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню карты тиражей</source>
        <translation>Context menu of the draws card</translation>
    </message>
    <message>
        <source>Страница &quot;Схема&quot;: кнопки</source>
        <translation>Page &quot;Scheme&quot;: buttons</translation>
    </message>
    <message>
        <source>Страница &quot;Схема&quot;: кнопка таблиц сравнения</source>
        <translation>Page &quot;Scheme&quot;: button of the comparison tables</translation>
    </message>
    <message>
        <source>Контекстное меню схемы</source>
        <translation>Context menu of the scheme</translation>
    </message>
    <message>
        <source>Страница &quot;Неделя&quot;: кнопки</source>
        <translation>Page &quot;Week&quot;: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню таблицы дней недели</source>
        <translation>Context menu of the weekdays table</translation>
    </message>
    <message>
        <source>Контекстное меню списка ставок</source>
        <translation>Context menu of the stakes list</translation>
    </message>
    <message>
        <source>Контекстное меню рейтинга</source>
        <translation>Context menu of the rating</translation>
    </message>
    <message>
        <source>Контекстное меню регулярных ставок</source>
        <translation>Context menu of the regular stakes</translation>
    </message>
    <message>
        <source>Контекстное меню списка систем</source>
        <translation>Context menu of the systems list</translation>
    </message>
    <message>
        <source>Страница &quot;Сценарий&quot;: кнопки</source>
        <translation>Page &quot;Script&quot;: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню сценария</source>
        <translation>Context menu of the script</translation>
    </message>
    <message>
        <source>Online-каталог сценариев: кнопки</source>
        <translation>Online script catalogue: buttons</translation>
    </message>
    <message>
        <source>Контекстное меню online-каталога сценариев</source>
        <translation>Context menu of the online script catalogue</translation>
    </message>
    <message>
        <source>Страницы</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Команда	Заголовок	Клавиши	Категория	Меню
</source>
        <translation>Command	Caption	Keys	Category	Menu
</translation>
    </message>
    <message>
        <source>Не использовать proxy-сервер</source>
        <translation>Do not use a proxy server</translation>
    </message>
    <message>
        <source>Автоматический поиск сервера (возможны задержки)</source>
        <translation>Find a server automatically (may take a while)</translation>
    </message>
    <message>
        <source>Ручной выбор proxy-сервера:</source>
        <translation>Choose a proxy server by hand:</translation>
    </message>
    <message>
        <source>Имя или адрес сервера</source>
        <translation>Server name or address</translation>
    </message>
    <message>
        <source>Имя пользователя (не обязательно)</source>
        <translation>User name (optional)</translation>
    </message>
    <message>
        <source>Пароль (не обязательно)</source>
        <translation>Password (optional)</translation>
    </message>
    <message>
        <source>Имя или адрес сервера:</source>
        <translation>Server name or address:</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Имя пользователя:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Больше не спрашивать</source>
        <translation>Do not ask again</translation>
    </message>
    <message>
        <source>Окно индикатора уже создано!</source>
        <translation>The progress window already exists!</translation>
    </message>
    <message>
        <source>Ошибка сохранения параметров программы!<byte value="xd"/><byte value="xd"/></source>
        <translation>Error saving the program&apos;s settings!<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Файл не найден:<byte value="xd"/><byte value="xd"/></source>
        <translation>File not found:<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Регулярных ставок нет. Добавьте ставку командой «Добавить регулярную ставку» в меню «Регуляры» или в контекстном меню этого списка.</source>
        <translation>There are no regular stakes. Add one with &quot;Add a regular stake&quot; in the menu &quot;Regulars&quot; or in the context menu of this list.</translation>
    </message>
    <message>
        <source>Кол-во повторов</source>
        <translation>Repeats</translation>
    </message>
    <message>
        <source>Список тиражей</source>
        <translation>List of draws</translation>
    </message>
    <message>
        <source>Количество тиражей, просматриваемых &quot;в глубину&quot; для поиска совпадений</source>
        <translation>Number of draws looked through &quot;in depth&quot; to find matches</translation>
    </message>
    <message>
        <source>Рассчитать</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Комментарии (можно оставить пустым)</source>
        <translation>Comments (may be left empty)</translation>
    </message>
    <message>
        <source>Комментарии:</source>
        <translation>Comments:</translation>
    </message>
    <message>
        <source> Опции </source>
        <translation> Options </translation>
    </message>
    <message>
        <source>Начальный список комбинаций:</source>
        <translation>Start list of combinations:</translation>
    </message>
    <message>
        <source>Исключить указанное количество тиражей из списка комбинаций перед применением фильтров</source>
        <translation>Exclude the given number of draws from the combination list before the filters are applied</translation>
    </message>
    <message>
        <source>Кол-во тиражей:</source>
        <translation>Number of draws:</translation>
    </message>
    <message>
        <source>В случае неоднозначного результата после применения фильтров:</source>
        <translation>If the result is ambiguous after the filters are applied:</translation>
    </message>
    <message>
        <source>В случае неоднозначного результата после применения фильтров выполнить действие</source>
        <translation>If the result is ambiguous after the filters are applied, do this</translation>
    </message>
    <message>
        <source>Удалить все ставки перед выполнением (накопление только рейтинга)</source>
        <translation>Delete all stakes before the run (the rating alone accumulates)</translation>
    </message>
    <message>
        <source>Перед выполнением строки файл ставок очищается: для строк, которые создают очень много ставок. Рейтинг при этом продолжает накапливаться</source>
        <translation>The stakes file is cleared before the line runs: for lines that make very many stakes. The rating keeps accumulating</translation>
    </message>
    <message>
        <source>Только новые ставки (пропускать те ставки, которые уже есть в списке)</source>
        <translation>New stakes only (skip the stakes already in the list)</translation>
    </message>
    <message>
        <source>Если комбинация уже есть в списке ставок, то она не будет добавлена в список ставок</source>
        <translation>A combination already in the stakes list will not be added to it</translation>
    </message>
    <message>
        <source> Фильтры </source>
        <translation> Filters </translation>
    </message>
    <message>
        <source>Фильтр %1</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>Фильтр %1:</source>
        <translation>Filter %1:</translation>
    </message>
    <message>
        <source>Редактировать фильтр</source>
        <translation>Edit the filter</translation>
    </message>
    <message>
        <source>Количество тестов</source>
        <translation>Number of tests</translation>
    </message>
    <message>
        <source>Укажите количество тестов:</source>
        <translation>Give the number of tests:</translation>
    </message>
    <message>
        <source>Укажите количество последних тиражей, на которых будет производится тестирование</source>
        <translation>Give the number of last draws to test on</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Файлы сценариев (*.lsc)</source>
        <translation>Script files (*.lsc)</translation>
    </message>
    <message>
        <source>Создание новой строки</source>
        <translation>New line</translation>
    </message>
    <message>
        <source>Редактирование строки</source>
        <translation>Editing a line</translation>
    </message>
    <message>
        <source>Подождите</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Количество тиражей, на которые нужно сделать ставку (начиная с указанного)</source>
        <translation>Number of draws to stake on (starting with the given one)</translation>
    </message>
    <message>
        <source>Комментарий к ставке</source>
        <translation>Comment on the stake</translation>
    </message>
    <message>
        <source>Добавление ставки</source>
        <translation>New stake</translation>
    </message>
    <message>
        <source>Номер первого тиража</source>
        <translation>Number of the first draw</translation>
    </message>
    <message>
        <source>Введите числа, разделенные точкой с запятой или запятой</source>
        <translation>Enter numbers separated by semicolons or commas</translation>
    </message>
    <message>
        <source>Ставка:</source>
        <translation>Stake:</translation>
    </message>
    <message>
        <source>Комментарий к ставке:</source>
        <translation>Comment on the stake:</translation>
    </message>
    <message>
        <source>Сумма введенных чисел</source>
        <translation>Sum of the numbers entered</translation>
    </message>
    <message>
        <source>Сумма:</source>
        <translation>Sum:</translation>
    </message>
    <message>
        <source>Необходимо ввести комментарий!</source>
        <translation>A comment must be entered!</translation>
    </message>
    <message>
        <source>Добавление мультиставки</source>
        <translation>New multi-stake</translation>
    </message>
    <message>
        <source>Удаление по условию</source>
        <translation>Delete by condition</translation>
    </message>
    <message>
        <source>Выберите условие:</source>
        <translation>Choose the condition:</translation>
    </message>
    <message>
        <source>Равно [ = ]</source>
        <translation>Equal [ = ]</translation>
    </message>
    <message>
        <source>Более [ &gt; ]</source>
        <translation>More [ &gt; ]</translation>
    </message>
    <message>
        <source>Не менее [ &gt;= ]</source>
        <translation>At least [ &gt;= ]</translation>
    </message>
    <message>
        <source>Менее [ &lt; ]</source>
        <translation>Less [ &lt; ]</translation>
    </message>
    <message>
        <source>Не более [ &lt;= ]</source>
        <translation>At most [ &lt;= ]</translation>
    </message>
    <message>
        <source>Режим сравнения с количеством совпадений</source>
        <translation>How the number of matches is compared</translation>
    </message>
    <message>
        <source>Удалить ставки</source>
        <translation>Delete stakes</translation>
    </message>
    <message>
        <source>Отменить операцию и закрыть окно</source>
        <translation>Cancel the operation and close the window</translation>
    </message>
    <message>
        <source>Ожидаемый тираж следующего выпадения по среднему периоду: N / Количество + Посл. тираж</source>
        <translation>Expected draw of the next hit by the average period: N / Count + Last draw</translation>
    </message>
    <message>
        <source>Ожидаемый тираж следующего выпадения: (Количество + 1) × Посл. тираж / Количество</source>
        <translation>Expected draw of the next hit: (Count + 1) × Last draw / Count</translation>
    </message>
    <message>
        <source>Ожидаемый тираж следующего выпадения: (Количество + 2) × (Посл. тираж + 1) / (Количество + 1)</source>
        <translation>Expected draw of the next hit: (Count + 2) × (Last draw + 1) / (Count + 1)</translation>
    </message>
    <message>
        <source>Тираж, в котором значение выпало после смещения (&quot;-&quot; без смещения)</source>
        <translation>The draw in which the value came after the offset (&quot;-&quot; without an offset)</translation>
    </message>
    <message>
        <source>Разница между &quot;Ожд. ПРД&quot; и &quot;Факт&quot;</source>
        <translation>Difference between &quot;Exp. PRD&quot; and &quot;Actual&quot;</translation>
    </message>
    <message>
        <source>Разница между &quot;Ожд. СТФ&quot; и &quot;Факт&quot;</source>
        <translation>Difference between &quot;Exp. STF&quot; and &quot;Actual&quot;</translation>
    </message>
    <message>
        <source>Разница между &quot;Ожд. КРН&quot; и &quot;Факт&quot;</source>
        <translation>Difference between &quot;Exp. KRN&quot; and &quot;Actual&quot;</translation>
    </message>
    <message>
        <source>Вид расчета статистики</source>
        <translation>Statistic kind</translation>
    </message>
    <message>
        <source>Название системы</source>
        <translation>System title</translation>
    </message>
    <message>
        <source>Наименование:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Описание системы</source>
        <translation>System description</translation>
    </message>
    <message>
        <source>Автор системы</source>
        <translation>System author</translation>
    </message>
    <message>
        <source>Ссылка на интернет-ресурс</source>
        <translation>Link to a web resource</translation>
    </message>
    <message>
        <source>Открыть ссылку в браузере</source>
        <translation>Open the link in the browser</translation>
    </message>
    <message>
        <source>Ссылка:</source>
        <translation>Link:</translation>
    </message>
    <message>
        <source>Список комбинаций системы</source>
        <translation>The system&apos;s list of combinations</translation>
    </message>
    <message>
        <source>Список комбинаций:</source>
        <translation>List of combinations:</translation>
    </message>
    <message>
        <source>Количество используемых чисел</source>
        <translation>Number of numbers used</translation>
    </message>
    <message>
        <source>Длина одной комбинации</source>
        <translation>Length of one combination</translation>
    </message>
    <message>
        <source>Длина блока</source>
        <translation>Block length</translation>
    </message>
    <message>
        <source>Создана:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>Комбинаций:</source>
        <translation>Combinations:</translation>
    </message>
    <message>
        <source>Числа:</source>
        <translation>Numbers:</translation>
    </message>
    <message>
        <source>Длина:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>Блок:</source>
        <translation>Block:</translation>
    </message>
    <message>
        <source>Загрузок:</source>
        <translation>Downloads:</translation>
    </message>
    <message>
        <source>Последняя:</source>
        <translation>Last:</translation>
    </message>
    <message>
        <source>Копировать в буфер обмена</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Вставить из буфера обмена</source>
        <translation>Paste from the clipboard</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from a file</translation>
    </message>
    <message>
        <source>Сохранить в файле</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Название системы должно быть указано обязательно!</source>
        <translation>The system&apos;s title must be given!</translation>
    </message>
    <message>
        <source>Указано недопустмое количество используемых чисел!</source>
        <translation>An invalid number of numbers used was given!</translation>
    </message>
    <message>
        <source>Указан недопустмый размер блока!</source>
        <translation>An invalid block size was given!</translation>
    </message>
    <message>
        <source>Описание системы должно быть указано обязательно!</source>
        <translation>The system&apos;s description must be given!</translation>
    </message>
    <message>
        <source>Содержимое системы должно быть указано обязательно!</source>
        <translation>The system&apos;s content must be given!</translation>
    </message>
    <message>
        <source>Добавление регулярной ставки</source>
        <translation>New regular stake</translation>
    </message>
    <message>
        <source>Использовать постоянную стартовую комбинацию:</source>
        <translation>Use a constant start combination:</translation>
    </message>
    <message>
        <source>{...Выделенные комбинации...}</source>
        <translation>{...Selected combinations...}</translation>
    </message>
    <message>
        <source>Использовать данные предыдущего тиража</source>
        <translation>Use the data of the previous draw</translation>
    </message>
    <message>
        <source>Шаг изменения элементов комбинации</source>
        <translation>Step of change of the combination&apos;s elements</translation>
    </message>
    <message>
        <source>Шаг:</source>
        <translation>Step:</translation>
    </message>
    <message>
        <source>Сведения о пользователе</source>
        <translation>User details</translation>
    </message>
    <message>
        <source>Имя и адрес электронной почты передаются каталогу сценариев и систем
вместе с вашими оценками и опубликованными записями.</source>
        <translation>The name and the e-mail address are sent to the catalogue of scripts and systems
with your ratings and published entries.</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Адрес электронной почты (не обязательно)</source>
        <translation>E-mail address (optional)</translation>
    </message>
    <message>
        <source>Не удалось создать файл &quot;{}&quot;</source>
        <translation>Could not create the file &quot;{}&quot;</translation>
    </message>
    <message>
        <source>Папка данных &quot;{}&quot; не найдена!</source>
        <translation>The data folder &quot;{}&quot; was not found!</translation>
    </message>
    <message>
        <source>Kelmora 4r32: анализ карточной лотереи &quot;4 из 32&quot;</source>
        <translation>Kelmora 4r32: analysis of the &quot;4 of 32&quot; card lottery</translation>
    </message>
    <message>
        <source>Показать версию программы и выйти</source>
        <translation>Show the program&apos;s version and exit</translation>
    </message>
    <message>
        <source>Десятичный разделитель выводимых чисел</source>
        <translation>Decimal separator of the numbers printed</translation>
    </message>
    <message>
        <source>нужен один символ</source>
        <translation>one character is needed</translation>
    </message>
    <message>
        <source>Сколько миллисекунд команда, которая пишет в папку данных, ждёт, пока с ней работает другая программа (по умолчанию 5000)</source>
        <translation>How many milliseconds a command that writes into the data folder waits while another program works with it (default 5000)</translation>
    </message>
    <message>
        <source>Ошибка в командной строке: </source>
        <translation>Command line error: </translation>
    </message>
    <message>
        <source>Некорректный номер тиража: {}!</source>
        <translation>Invalid draw number: {}!</translation>
    </message>
    <message>
        <source>Некорректная дата: &quot;{}&quot;! Укажите дату в виде дд/мм/гггг, например 05/11/2023.</source>
        <translation>Invalid date: &quot;{}&quot;! Give the date as dd/mm/yyyy, for example 05/11/2023.</translation>
    </message>
    <message>
        <source>Вывести тиражи, новые первыми</source>
        <translation>Print the draws, newest first</translation>
    </message>
    <message>
        <source>Значения каждого тиража по возрастанию</source>
        <translation>Each draw&apos;s values in ascending order</translation>
    </message>
    <message>
        <source>Добавить тираж</source>
        <translation>Add a draw</translation>
    </message>
    <message>
        <source>Четыре значения через &quot;;&quot; или &quot;,&quot; (7..14 или 7, 8, 9, 10, J, Q, K, A)</source>
        <translation>Four values separated by &quot;;&quot; or &quot;,&quot; (7..14 or 7, 8, 9, 10, J, Q, K, A)</translation>
    </message>
    <message>
        <source>Дата дд/мм/гггг</source>
        <translation>Date dd/mm/yyyy</translation>
    </message>
    <message>
        <source>Изменить тираж в строке списка (0 — самый новый)</source>
        <translation>Change the draw in a row of the list (0 is the newest)</translation>
    </message>
    <message>
        <source>Строка списка</source>
        <translation>Row of the list</translation>
    </message>
    <message>
        <source>Четыре значения</source>
        <translation>Four values</translation>
    </message>
    <message>
        <source>Удалить тиражи с этими номерами</source>
        <translation>Delete the draws with these numbers</translation>
    </message>
    <message>
        <source>Номера тиражей</source>
        <translation>Draw numbers</translation>
    </message>
    <message>
        <source>Удалить тиражи с повторяющимися номерами, оставив самый новый тираж каждого номера</source>
        <translation>Delete the draws with repeated numbers, keeping the newest draw of each number</translation>
    </message>
    <message>
        <source>--number или --repeated</source>
        <translation>--number or --repeated</translation>
    </message>
    <message>
        <source>Добавить новые тиражи из CSV-файла</source>
        <translation>Add new draws from a CSV file</translation>
    </message>
    <message>
        <source>CSV-файл</source>
        <translation>CSV file</translation>
    </message>
    <message>
        <source>Записать архив в CSV-файл</source>
        <translation>Write the archive to a CSV file</translation>
    </message>
    <message>
        <source>Добавить более новые тиражи из файла результатов лотереи</source>
        <translation>Add newer draws from the lottery&apos;s results file</translation>
    </message>
    <message>
        <source>Файл результатов (chance_results.csv)</source>
        <translation>Results file (chance_results.csv)</translation>
    </message>
    <message>
        <source>Смещение по тиражам</source>
        <translation>Offset in draws</translation>
    </message>
    <message>
        <source>Файл конфигурации</source>
        <translation>Configuration file</translation>
    </message>
    <message>
        <source>Вывести все ключи конфигурации с действующими значениями</source>
        <translation>Print every configuration key with the value in force</translation>
    </message>
    <message>
        <source>Секция</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Ключ</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Параметр генерации &quot;{}&quot; не содержит ни одного значения карты: укажите значения 7, 8, 9, 10, J, Q, K, A (или 7..14) через &quot;;&quot;, например 7;9;J.</source>
        <translation>The generation parameter &quot;{}&quot; holds no card value: give the values 7, 8, 9, 10, J, Q, K, A (or 7..14) separated by &quot;;&quot;, for example 7;9;J.</translation>
    </message>
    <message>
        <source>Некорректный начальный список: {}!</source>
        <translation>Invalid start list: {}!</translation>
    </message>
    <message>
        <source>Укажите --keep или --delete!</source>
        <translation>Give --keep or --delete!</translation>
    </message>
    <message>
        <source>Значение &quot;{}&quot; не найдено в таблице статистики!</source>
        <translation>The value &quot;{}&quot; was not found in the statistics table!</translation>
    </message>
    <message>
        <source>Вариант</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>Фильтры</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Укажите либо --stat с --row, либо --recipe!</source>
        <translation>Give either --stat with --row, or --recipe!</translation>
    </message>
    <message>
        <source>Список комбинаций</source>
        <translation>Combination list</translation>
    </message>
    <message>
        <source>Создать список и записать его в файл .lcv</source>
        <translation>Make a list and write it to a .lcv file</translation>
    </message>
    <message>
        <source>0 все, 1 любое из значений, 2 только из значений, 3 ни одного из значений, 4 из файла</source>
        <translation>0 all, 1 any of the values, 2 only of the values, 3 none of the values, 4 from a file</translation>
    </message>
    <message>
        <source>Значения через &quot;;&quot; (режимы 1..3) или файл (режим 4)</source>
        <translation>Values separated by &quot;;&quot; (modes 1..3) or a file (mode 4)</translation>
    </message>
    <message>
        <source>Файл .lcv для записи</source>
        <translation>The .lcv file to write</translation>
    </message>
    <message>
        <source>Отфильтровать список комбинаций по строкам статистики или по рецептам</source>
        <translation>Filter the combination list by rows of a statistic or by recipes</translation>
    </message>
    <message>
        <source>Код метода таблицы, например NUMS</source>
        <translation>Code of the table&apos;s method, for example NUMS</translation>
    </message>
    <message>
        <source>Количество тиражей (по умолчанию {})</source>
        <translation>Number of draws (default {})</translation>
    </message>
    <message>
        <source>Смещение: K самых новых тиражей считаются не разыгранными</source>
        <translation>Offset: the K newest draws count as not yet drawn</translation>
    </message>
    <message>
        <source>Читать значения каждого тиража по возрастанию</source>
        <translation>Read each draw&apos;s values in ascending order</translation>
    </message>
    <message>
        <source>Заголовок выбираемой строки таблицы (можно повторять)</source>
        <translation>Caption of a table row to select (may be repeated)</translation>
    </message>
    <message>
        <source>Оставить комбинации с выбранными значениями</source>
        <translation>Keep the combinations with the selected values</translation>
    </message>
    <message>
        <source>Удалить комбинации с выбранными значениями</source>
        <translation>Delete the combinations with the selected values</translation>
    </message>
    <message>
        <source>Исходный список: full, excl:N или файл .lcv (по умолчанию full)</source>
        <translation>Start list: full, excl:N or a .lcv file (default full)</translation>
    </message>
    <message>
        <source>Записать оставшийся список в этот файл .lcv</source>
        <translation>Write the list that is left to this .lcv file</translation>
    </message>
    <message>
        <source>Рецепт фильтра, например TSD1#NUMS:10#LMV:5#SF:1 (можно повторять)</source>
        <translation>Filter recipe, for example TSD1#NUMS:10#LMV:5#SF:1 (may be repeated)</translation>
    </message>
    <message>
        <source>Записывать записи журнала применения в этот файл (Windows-1251)</source>
        <translation>Write the log entries of the filtering to this file (Windows-1251)</translation>
    </message>
    <message>
        <source>Online-каталог сценариев (адрес: параметр CatalogUrl секции NETWORK)</source>
        <translation>Online script catalogue (address: the CatalogUrl setting of the NETWORK section)</translation>
    </message>
    <message>
        <source>Список сценариев каталога (TSV: Id и столбцы каталога)</source>
        <translation>The catalogue&apos;s scripts (TSV: Id and the catalogue&apos;s columns)</translation>
    </message>
    <message>
        <source>Фильтр каталога (fltid): -1 скрытые, 0 все, 1 все, кроме скрытых, 2 мои, 3 публичные, 4 с моими оценками, 5 без моих оценок, 6 новые</source>
        <translation>Catalogue filter (fltid): -1 hidden, 0 all, 1 all but hidden, 2 mine, 3 public, 4 with my ratings, 5 without my ratings, 6 new</translation>
    </message>
    <message>
        <source>Скачать сценарий каталога в файл .lsc</source>
        <translation>Download a script of the catalogue to a .lsc file</translation>
    </message>
    <message>
        <source>Id сценария (library list)</source>
        <translation>Script Id (library list)</translation>
    </message>
    <message>
        <source>Файл сценария</source>
        <translation>Script file</translation>
    </message>
    <message>
        <source>Сценарий {} не найден в online-каталоге!</source>
        <translation>Script {} was not found in the online catalogue!</translation>
    </message>
    <message>
        <source>Сценарий &quot;{}&quot; сделан для другой программы и не может быть загружен!</source>
        <translation>The script &quot;{}&quot; was made for another program and cannot be loaded!</translation>
    </message>
    <message>
        <source>Ошибка загрузки online-сценария!<byte value="xd"/><byte value="xd"/>Сервер не вернул текст сценария.</source>
        <translation>Error downloading the online script!<byte value="xd"/><byte value="xd"/>The server returned no script text.</translation>
    </message>
    <message>
        <source>Обновление программы</source>
        <translation>Program update</translation>
    </message>
    <message>
        <source>Показать предлагаемое обновление (TSV: ключ и значение); установить его только с --install</source>
        <translation>Show the update on offer (TSV: key and value); install it only with --install</translation>
    </message>
    <message>
        <source>Адрес https:// или путь к файлу описания вместо параметра UpdateUrl</source>
        <translation>An https:// address or a path to the description file instead of the UpdateUrl setting</translation>
    </message>
    <message>
        <source>Установить найденное обновление</source>
        <translation>Install the update found</translation>
    </message>
    <message>
        <source>Загрузить новые тиражи из файла результатов лотереи (адрес: параметр ResultsUrl секции NETWORK)</source>
        <translation>Load new draws from the lottery&apos;s results file (address: the ResultsUrl setting of the NETWORK section)</translation>
    </message>
    <message>
        <source>Адрес файла результатов вместо параметра ResultsUrl</source>
        <translation>Address of the results file instead of the ResultsUrl setting</translation>
    </message>
    <message>
        <source>Proxy-серверы</source>
        <translation>Proxy servers</translation>
    </message>
    <message>
        <source>Найти proxy-серверы через сервис списков (адрес: параметр ProxyListUrl секции NETWORK), по одному в строке</source>
        <translation>Find proxy servers through the proxy-list service (address: the ProxyListUrl setting of the NETWORK section), one a line</translation>
    </message>
    <message>
        <source>Только серверы для адресов https://</source>
        <translation>Only servers for https:// addresses</translation>
    </message>
    <message>
        <source>Записать значение ключа конфигурации</source>
        <translation>Write the value of a configuration key</translation>
    </message>
    <message>
        <source>Секция (как в config show)</source>
        <translation>Section (as in config show)</translation>
    </message>
    <message>
        <source>Значение (пустое — &quot;&quot;)</source>
        <translation>Value (empty is &quot;&quot;)</translation>
    </message>
    <message>
        <source>Укажите --start или --last-draw!</source>
        <translation>Give --start or --last-draw!</translation>
    </message>
    <message>
        <source>Регулярная ставка &quot;{}&quot; не найдена!</source>
        <translation>The regular stake &quot;{}&quot; was not found!</translation>
    </message>
    <message>
        <source>Для теста нужно хотя бы два тиража в архиве!</source>
        <translation>The test needs at least two draws in the archive!</translation>
    </message>
    <message>
        <source>Количество тестов должно быть от 1 до {}!</source>
        <translation>The number of tests must be from 1 to {}!</translation>
    </message>
    <message>
        <source>Регулярные табличные ставки (Kelmora_4r32.ltb)</source>
        <translation>Regular table stakes (Kelmora_4r32.ltb)</translation>
    </message>
    <message>
        <source>Список регулярных ставок (TSV)</source>
        <translation>List of the regular stakes (TSV)</translation>
    </message>
    <message>
        <source>Комментарий к ставке (не более 64 символов)</source>
        <translation>Comment on the stake (at most 64 characters)</translation>
    </message>
    <message>
        <source>Постоянная стартовая комбинация: 4 значения через &quot;;&quot; или &quot;,&quot;</source>
        <translation>Constant start combination: 4 values separated by &quot;;&quot; or &quot;,&quot;</translation>
    </message>
    <message>
        <source>Шаг изменения элементов комбинации (-14..14)</source>
        <translation>Step of change of the combination&apos;s elements (-14..14)</translation>
    </message>
    <message>
        <source>Размер списка комбинаций (по умолчанию 4096)</source>
        <translation>Size of the combination list (default 4096)</translation>
    </message>
    <message>
        <source>Сделать ставку по регуляру на следующий тираж; печатает комбинацию</source>
        <translation>Make a stake by the regular for the next draw; prints the combination</translation>
    </message>
    <message>
        <source>Комментарий регулярной ставки</source>
        <translation>Comment of the regular stake</translation>
    </message>
    <message>
        <source>Тест регуляров по прошлым тиражам; печатает количество ставок</source>
        <translation>Test the regulars on past draws; prints the number of stakes</translation>
    </message>
    <message>
        <source>Комментарии регулярных ставок (каждая берётся один раз, в порядке списка)</source>
        <translation>Comments of the regular stakes (each taken once, in the list&apos;s order)</translation>
    </message>
    <message>
        <source>Ошибка чтения файла &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error reading the file &quot;{}&quot;!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Количество потоков для применения вариантов фильтров (0 — все ядра; по умолчанию как в &quot;Параметры системы&quot;, обычно все ядра); результаты от него не зависят</source>
        <translation>Number of threads applying the filter variants (0 means all cores; by default as in &quot;Program settings&quot;, usually all cores); the results do not depend on it</translation>
    </message>
    <message>
        <source>Начальное значение генератора случайных чисел для режима ставок RAND</source>
        <translation>Seed of the random number generator for the stake mode RAND</translation>
    </message>
    <message>
        <source>Архив тиражей пуст!</source>
        <translation>The draws archive is empty!</translation>
    </message>
    <message>
        <source>Смещение должно быть от 0 до {}!</source>
        <translation>The offset must be from 0 to {}!</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Ставок (обучение)</source>
        <translation>Stakes (training)</translation>
    </message>
    <message>
        <source>Среднее (обучение)</source>
        <translation>Average (training)</translation>
    </message>
    <message>
        <source>Ставок (проверка)</source>
        <translation>Stakes (check)</translation>
    </message>
    <message>
        <source>Среднее (проверка)</source>
        <translation>Average (check)</translation>
    </message>
    <message>
        <source>Профит (проверка)</source>
        <translation>Profit (check)</translation>
    </message>
    <message>
        <source>Выполнение сценариев: прогноз и тест</source>
        <translation>Running scripts: forecast and test</translation>
    </message>
    <message>
        <source>Выполнить сценарий для текущего тиража и смещения (&quot;Прогноз&quot;); 0 — выполнен, 1 — ошибка, 130 — остановлен (143 — SIGTERM, 129 — SIGHUP)</source>
        <translation>Run the script for the current draw and offset (&quot;Forecast&quot;); 0 done, 1 error, 130 stopped (143 SIGTERM, 129 SIGHUP)</translation>
    </message>
    <message>
        <source>Файл сценария (.lsc)</source>
        <translation>Script file (.lsc)</translation>
    </message>
    <message>
        <source>Смещение: K самых новых тиражей считаются не разыгранными (по умолчанию 0)</source>
        <translation>Offset: the K newest draws count as not yet drawn (default 0)</translation>
    </message>
    <message>
        <source>Тестирование сценария на предыдущих тиражах (&quot;Тест&quot;); 0 — выполнен, 1 — ошибка, 130 — остановлен (143 — SIGTERM, 129 — SIGHUP)</source>
        <translation>Test the script on past draws (&quot;Test&quot;); 0 done, 1 error, 130 stopped (143 SIGTERM, 129 SIGHUP)</translation>
    </message>
    <message>
        <source>Количество последних тиражей, на которых будет производиться тестирование</source>
        <translation>Number of last draws to test on</translation>
    </message>
    <message>
        <source>Проверять ставки после каждой строки сценария: on или off (по умолчанию как в окне программы)</source>
        <translation>Check the stakes after every line of the script: on or off (default as in the program&apos;s window)</translation>
    </message>
    <message>
        <source>Вести журнал выполнения сценария (ScriptLog_*.txt в папке данных)</source>
        <translation>Keep a log of the script run (ScriptLog_*.txt in the data folder)</translation>
    </message>
    <message>
        <source>Проверка на новых тиражах: тест на N тиражах перед последними M, лучшие K вариантов — тест на последних M; 0 — выполнена, 1 — ошибка, 130 — остановлена</source>
        <translation>Check on new draws: a test on N draws before the last M, the best K variants tested on the last M; 0 done, 1 error, 130 stopped</translation>
    </message>
    <message>
        <source>Количество тиражей для обучения (N)</source>
        <translation>Number of draws for training (N)</translation>
    </message>
    <message>
        <source>Количество последних тиражей для проверки (M)</source>
        <translation>Number of last draws for the check (M)</translation>
    </message>
    <message>
        <source>Сколько лучших вариантов проверить (K, по умолчанию 20)</source>
        <translation>How many best variants to check (K, default 20)</translation>
    </message>
    <message>
        <source>Столбец рейтинга для выбора лучших, 0..10 (по умолчанию 3, &quot;Среднее&quot;, по убыванию)</source>
        <translation>Rating column to choose the best by, 0..10 (default 3, &quot;Average&quot;, descending)</translation>
    </message>
    <message>
        <source>Укажите --rows или --matches!</source>
        <translation>Give --rows or --matches!</translation>
    </message>
    <message>
        <source>Некорректный диапазон строк: {}!</source>
        <translation>Invalid range of rows: {}!</translation>
    </message>
    <message>
        <source>Некорректное условие: {} {}!</source>
        <translation>Invalid condition: {} {}!</translation>
    </message>
    <message>
        <source>Сортировка рейтинга не сохранена: {}</source>
        <translation>The rating&apos;s sort order was not saved: {}</translation>
    </message>
    <message>
        <source>Файл ставок: список, добавление, проверка, удаление</source>
        <translation>Stakes file: list, add, check, delete</translation>
    </message>
    <message>
        <source>Список ставок (TSV), как в таблице ставок</source>
        <translation>List of stakes (TSV), as in the stakes table</translation>
    </message>
    <message>
        <source>Сделать ставку (как &quot;Сделать ставку&quot;)</source>
        <translation>Make a stake (as &quot;Make a stake&quot;)</translation>
    </message>
    <message>
        <source>Четыре значения карт через &quot;;&quot; или &quot;,&quot;</source>
        <translation>Four card values separated by &quot;;&quot; or &quot;,&quot;</translation>
    </message>
    <message>
        <source>Номер первого тиража (по умолчанию следующий тираж)</source>
        <translation>Number of the first draw (default the next draw)</translation>
    </message>
    <message>
        <source>Количество тиражей (по умолчанию 1)</source>
        <translation>Number of draws (default 1)</translation>
    </message>
    <message>
        <source>Проверить ставки по архиву тиражей; печатает количество проверенных</source>
        <translation>Check the stakes against the draws archive; prints the number checked</translation>
    </message>
    <message>
        <source>Удалить ставки по строкам таблицы или по количеству совпадений</source>
        <translation>Delete stakes by rows of the table or by the number of matches</translation>
    </message>
    <message>
        <source>Строки таблицы ПЕРВАЯ-ПОСЛЕДНЯЯ (1 = первая запись)</source>
        <translation>Rows of the table FIRST-LAST (1 = the first record)</translation>
    </message>
    <message>
        <source>Условие (eq|gt|ge|lt|le) и количество совпадений 0..4</source>
        <translation>Condition (eq|gt|ge|lt|le) and number of matches 0..4</translation>
    </message>
    <message>
        <source>Рейтинг проверенных ставок</source>
        <translation>Rating of the checked stakes</translation>
    </message>
    <message>
        <source>Рейтинг (TSV), как в таблице рейтинга</source>
        <translation>Rating (TSV), as in the rating table</translation>
    </message>
    <message>
        <source>Столбцы эффективности: 0 ожидаемые, 1 абсолютная, 2 относительная</source>
        <translation>Efficiency columns: 0 expected, 1 absolute, 2 relative</translation>
    </message>
    <message>
        <source>Столбец сортировки 0..15 (сохраняется, как щелчок по заголовку в программе)</source>
        <translation>Sort column 0..15 (kept, like a click on the header in the program)</translation>
    </message>
    <message>
        <source>Сортировать по убыванию</source>
        <translation>Sort descending</translation>
    </message>
    <message>
        <source>Поправка столбца &quot;p (с поправкой)&quot; на число строк: holm (метод Холма, по умолчанию) или bh (метод Бенджамини-Хохберга)</source>
        <translation>Adjustment of the column &quot;p (adjusted)&quot; for the number of rows: holm (Holm&apos;s method, default) or bh (Benjamini-Hochberg method)</translation>
    </message>
    <message>
        <source>Пересчитать рейтинг по проверенным ставкам</source>
        <translation>Recompute the rating from the checked stakes</translation>
    </message>
    <message>
        <source>Записать рейтинг в CSV-файл</source>
        <translation>Write the rating to a CSV file</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Флаги</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>Список</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Укажите коды методов или --all!</source>
        <translation>Give method codes or --all!</translation>
    </message>
    <message>
        <source>Для метода &quot;{}&quot; файл предварительной выборки не создается!</source>
        <translation>No prefetch file is made for the method &quot;{}&quot;!</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>оставлен</source>
        <translation>kept</translation>
    </message>
    <message>
        <source>создан</source>
        <translation>created</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Методов со своим названием: {}
</source>
        <translation>Methods with a name of their own: {}
</translation>
    </message>
    <message>
        <source>Названий: {}
</source>
        <translation>Names: {}
</translation>
    </message>
    <message>
        <source>Методы статистики и таблица статистики</source>
        <translation>Statistic methods and the statistics table</translation>
    </message>
    <message>
        <source>Вывести список методов статистики (избранные, как в списке выбора)</source>
        <translation>Print the list of statistic methods (the favourites, as in the selector)</translation>
    </message>
    <message>
        <source>Все методы, а не только избранные</source>
        <translation>All methods, not only the favourites</translation>
    </message>
    <message>
        <source>Названия методов статистики в файле .flt</source>
        <translation>Names of the statistic methods in a .flt file</translation>
    </message>
    <message>
        <source>Записать названия всех методов в файл</source>
        <translation>Write the names of all methods to a file</translation>
    </message>
    <message>
        <source>Файл названий (.flt)</source>
        <translation>Names file (.flt)</translation>
    </message>
    <message>
        <source>Взять названия методов из файла</source>
        <translation>Take the methods&apos; names from a file</translation>
    </message>
    <message>
        <source>Вывести таблицу статистики метода</source>
        <translation>Print the statistics table of a method</translation>
    </message>
    <message>
        <source>Код метода, например NUMS или POS1</source>
        <translation>Method code, for example NUMS or POS1</translation>
    </message>
    <message>
        <source>Столбец сортировки 0..19 (по умолчанию 1)</source>
        <translation>Sort column 0..19 (default 1)</translation>
    </message>
    <message>
        <source>Сравнивать с полным набором комбинаций</source>
        <translation>Compare with the full set of combinations</translation>
    </message>
    <message>
        <source>Файлы предварительной выборки полного набора комбинаций</source>
        <translation>Prefetch files of the full set of combinations</translation>
    </message>
    <message>
        <source>Создать файлы предварительной выборки</source>
        <translation>Make prefetch files</translation>
    </message>
    <message>
        <source>Коды методов</source>
        <translation>Method codes</translation>
    </message>
    <message>
        <source>Все методы с нормой</source>
        <translation>All methods with a norm</translation>
    </message>
    <message>
        <source>Пересоздать существующие файлы</source>
        <translation>Make the existing files anew</translation>
    </message>
    <message>
        <source>Система #{} не найдена в каталоге!</source>
        <translation>System #{} was not found in the catalogue!</translation>
    </message>
    <message>
        <source>Укажите --all или --filter!</source>
        <translation>Give --all or --filter!</translation>
    </message>
    <message>
        <source>Ошибка чтения файла комбинаций!<byte value="xd"/><byte value="xd"/>{}</source>
        <translation>Error reading the combinations file!<byte value="xd"/><byte value="xd"/>{}</translation>
    </message>
    <message>
        <source>Системы: каталог (адрес: параметр CatalogUrl секции NETWORK), загрузка, системная игра</source>
        <translation>Systems: catalogue (address: the CatalogUrl setting of the NETWORK section), download, system game</translation>
    </message>
    <message>
        <source>Список систем каталога (TSV); изменённые загруженные системы загружаются заново</source>
        <translation>The catalogue&apos;s systems (TSV); downloaded systems that were changed are downloaded again</translation>
    </message>
    <message>
        <source>Загрузить систему в папку Systems; печатает имя файла</source>
        <translation>Download a system into the Systems folder; prints the file name</translation>
    </message>
    <message>
        <source>Идентификатор системы (столбец Id списка)</source>
        <translation>System identifier (the Id column of the list)</translation>
    </message>
    <message>
        <source>Системная игра на следующий тираж; печатает количество ставок</source>
        <translation>System game for the next draw; prints the number of stakes</translation>
    </message>
    <message>
        <source>По всем комбинациям системы</source>
        <translation>Over all combinations of the system</translation>
    </message>
    <message>
        <source>Только по комбинациям, которые есть и в системе и в списке</source>
        <translation>Only over the combinations that are both in the system and in the list</translation>
    </message>
    <message>
        <source>Комментарий ставок (по умолчанию имя системной игры)</source>
        <translation>Comment of the stakes (default the name of the system game)</translation>
    </message>
    <message>
        <source>Список комбинаций из файла .lcv (по умолчанию полный список 4096)</source>
        <translation>Combination list from a .lcv file (default the full list of 4096)</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Использование</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>ПАРАМЕТРЫ</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>КОМАНДА</source>
        <translation>COMMAND</translation>
    </message>
    <message>
        <source>КОМАНДЫ</source>
        <translation>COMMANDS</translation>
    </message>
    <message>
        <source>обязательно</source>
        <translation>required</translation>
    </message>
    <message>
        <source>Аргументы</source>
        <translation>Positionals</translation>
    </message>
    <message>
        <source>ТЕКСТ</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>ЧИСЛО</source>
        <translation>NUMBER</translation>
    </message>
    <message>
        <source>Требует</source>
        <translation>Needs</translation>
    </message>
    <message>
        <source>Исключает</source>
        <translation>Excludes</translation>
    </message>
    <message>
        <source>Переменная</source>
        <translation>Env</translation>
    </message>
    <message>
        <source>Показать эту справку и выйти</source>
        <translation>Print this help and exit</translation>
    </message>
    <message>
        <source>не указана команда</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>не указан обязательный параметр $1</source>
        <translation>the required option $1 is missing</translation>
    </message>
    <message>
        <source>лишние аргументы: $1</source>
        <translation>unexpected arguments: $1</translation>
    </message>
    <message>
        <source>некорректное значение $1: &quot;$2&quot;</source>
        <translation>invalid value of $1: &quot;$2&quot;</translation>
    </message>
    <message>
        <source>значение $1 недопустимо для $2</source>
        <translation>the value $1 is not allowed for $2</translation>
    </message>
    <message>
        <source>$1: значение $2 вне диапазона $3..$4</source>
        <translation>$1: the value $2 is out of the range $3..$4</translation>
    </message>
    <message>
        <source>$1: не указано значение</source>
        <translation>$1: no value given</translation>
    </message>
    <message>
        <source>$2: ожидается значений: $1, указано: $3</source>
        <translation>$2: values expected: $1, given: $3</translation>
    </message>
    <message>
        <source>$2: ожидается значений не меньше $1, указано: $3</source>
        <translation>$2: at least $1 values expected, given: $3</translation>
    </message>
    <message>
        <source>$1: флаг не принимает значения</source>
        <translation>$1: the flag takes no value</translation>
    </message>
    <message>
        <source>$1 требует $2</source>
        <translation>$1 needs $2</translation>
    </message>
    <message>
        <source>$1 несовместим с $2</source>
        <translation>$1 excludes $2</translation>
    </message>
    <message>
        <source>Серия</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Для метода &quot;{}&quot; график не строится!</source>
        <translation>No chart is drawn for the method &quot;{}&quot;!</translation>
    </message>
    <message>
        <source>Схема, карта, неделя, повторы, суммы и графики тиражей</source>
        <translation>Scheme, card, week, repeats, sums and graphs of the draws</translation>
    </message>
    <message>
        <source>Количество тиражей (по умолчанию LayoutLen, 100)</source>
        <translation>Number of draws (default LayoutLen, 100)</translation>
    </message>
    <message>
        <source>Список сравнения схемы: значения по количеству выпадений</source>
        <translation>Comparison list of the scheme: values by the number of hits</translation>
    </message>
    <message>
        <source>Количество тиражей</source>
        <translation>Number of draws</translation>
    </message>
    <message>
        <source>Статистика по дням недели</source>
        <translation>Statistics by weekdays</translation>
    </message>
    <message>
        <source>Количество тиражей (по умолчанию WeekLen, 1000)</source>
        <translation>Number of draws (default WeekLen, 1000)</translation>
    </message>
    <message>
        <source>Карта тиражей (все тиражи, новые сначала)</source>
        <translation>Draws card (all draws, newest first)</translation>
    </message>
    <message>
        <source>Количество тиражей, использующихся для расчета статистики (100)</source>
        <translation>Number of draws used to compute the statistic (100)</translation>
    </message>
    <message>
        <source>Количество тиражей, просматриваемых &quot;в глубину&quot; для поиска совпадений (100)</source>
        <translation>Number of draws looked through &quot;in depth&quot; to find matches (100)</translation>
    </message>
    <message>
        <source>График статистики по тиражам: значения, среднее, самое частое</source>
        <translation>Chart of a statistic by draws: values, average, most frequent</translation>
    </message>
    <message>
        <source>Код метода с графиком, например SUMS</source>
        <translation>Code of a method with a chart, for example SUMS</translation>
    </message>
    <message>
        <source>Количество тиражей (по умолчанию DrawsGraphLen, 100)</source>
        <translation>Number of draws (default DrawsGraphLen, 100)</translation>
    </message>
    <message>
        <source>Не удалось открыть &quot;{}&quot;: на этом компьютере нет программы, которая его открывает.</source>
        <translation>Could not open &quot;{}&quot;: this computer has no program that opens it.</translation>
    </message>
    <message>
        <source>Папка данных: &quot;{}&quot; (файла тиражей в ней нет; укажите другую папку через --data-dir или KELMORA_DATA_DIR)</source>
        <translation>Data folder: &quot;{}&quot; (it holds no draws file; give another folder with --data-dir or KELMORA_DATA_DIR)</translation>
    </message>
    <message>
        <source>Язык сообщений и справки: ru (по умолчанию) или en; таблицы не меняются</source>
        <translation>Language of the messages and the help: ru (default) or en; tables do not change</translation>
    </message>
    <message>
        <source>Справка: kelmora --help</source>
        <translation>Help: kelmora --help</translation>
    </message>
    <message>
        <source>Вариантов проверено: {}; лучше случайности на новых тиражах (p с поправкой &lt; 0.05): {}</source>
        <translation>Variants checked: {}; better than chance on new draws (adjusted p &lt; 0.05): {}</translation>
    </message>
    <message>
        <source>Среднее совпадений на обучении: {:.3f}, на проверке: {:.3f} (случайная игра: {:.3f})</source>
        <translation>Average matches in training: {:.3f}, in the check: {:.3f} (random play: {:.3f})</translation>
    </message>
    <message>
        <source>Проверка на новых тиражах</source>
        <translation>Check on new draws</translation>
    </message>
    <message>
        <source>Отобрать лучшие варианты сценария на одних тиражах и проверить их на следующих, которых отбор не видел</source>
        <translation>Choose the best variants of the script on some draws and check them on the following draws, which the choice never saw</translation>
    </message>
    <message>
        <source>Проверка на новых тиражах остановлена.</source>
        <translation>The check on new draws was stopped.</translation>
    </message>
    <message>
        <source>Проверка на новых тиражах: обучение...</source>
        <translation>Check on new draws: training...</translation>
    </message>
    <message>
        <source>Проверка на новых тиражах: проверка лучших вариантов...</source>
        <translation>Check on new draws: checking the best variants...</translation>
    </message>
    <message>
        <source>Профит (обучение)</source>
        <translation>Profit (training)</translation>
    </message>
    <message>
        <source>E0 (обучение)</source>
        <translation>E0 (training)</translation>
    </message>
    <message>
        <source>E1 (обучение)</source>
        <translation>E1 (training)</translation>
    </message>
    <message>
        <source>E2 (обучение)</source>
        <translation>E2 (training)</translation>
    </message>
    <message>
        <source>E3 (обучение)</source>
        <translation>E3 (training)</translation>
    </message>
    <message>
        <source>E4 (обучение)</source>
        <translation>E4 (training)</translation>
    </message>
    <message>
        <source>E0 (проверка)</source>
        <translation>E0 (check)</translation>
    </message>
    <message>
        <source>E1 (проверка)</source>
        <translation>E1 (check)</translation>
    </message>
    <message>
        <source>E2 (проверка)</source>
        <translation>E2 (check)</translation>
    </message>
    <message>
        <source>E3 (проверка)</source>
        <translation>E3 (check)</translation>
    </message>
    <message>
        <source>E4 (проверка)</source>
        <translation>E4 (check)</translation>
    </message>
    <message>
        <source>Место варианта в рейтинге обучения (1 — лучший)</source>
        <translation>The variant&apos;s place in the training rating (1 is the best)</translation>
    </message>
    <message>
        <source>Среднее число совпадений на ставку; случайная игра в среднем дает 0,5 (четыре масти по 1/8)</source>
        <translation>The average number of matches per stake; random play gives 0.5 on average (four suits of 1/8)</translation>
    </message>
    <message>
        <source>p: вероятность получить на тиражах проверки не меньше совпадений, чем у варианта, при честных тиражах, то есть чистой случайностью</source>
        <translation>p: the chance of at least the variant&apos;s matches on the check draws if the draws were fair, that is by pure chance</translation>
    </message>
    <message>
        <source>p (с поправкой): то же с поправкой Холма на число проверенных вариантов; меньше 0,05 — результат на новых тиражах трудно объяснить случаем. Это не обещание выигрыша</source>
        <translation>p (adjusted): the same with Holm&apos;s adjustment for the number of variants checked; below 0.05 the result on the new draws is hard to put down to chance. It does not promise winnings</translation>
    </message>
    <message>
        <source>Эффективность по числу совпадений, как в столбцах E0..E4 рейтинга (режим выбирается в меню &quot;Рейтинг&quot; → &quot;Эффективность&quot;)</source>
        <translation>Efficiency by the number of matches, as in the rating&apos;s columns E0..E4 (the mode is chosen in the menu &quot;Rating&quot; → &quot;Efficiency&quot;)</translation>
    </message>
    <message>
        <source>Обучение — тиражи {}–{} ({}), проверка — тиражи {}–{} ({}). Выбрано лучших вариантов по столбцу «{}»: {}{}.</source>
        <translation>Training: draws {}–{} ({}), check: draws {}–{} ({}). Best variants chosen by the column &quot;{}&quot;: {}{}.</translation>
    </message>
    <message>
        <source> (просили {})</source>
        <translation> ({} asked for)</translation>
    </message>
    <message>
        <source>Лучше случайной игры на тиражах проверки (p с поправкой &lt; {}): {} из {}.</source>
        <translation>Better than random play on the check draws (adjusted p &lt; {}): {} of {}.</translation>
    </message>
    <message>
        <source>Среднее совпадений на ставку: на обучении {}, на проверке {}; случайная игра дает {}.</source>
        <translation>Average matches per stake: {} in training, {} in the check; random play gives {}.</translation>
    </message>
    <message>
        <source>Высокое место на обучении само по себе ничего не обещает: из многих вариантов лучшие почти всегда выглядят хорошо по случайности. О варианте говорят столбцы проверки и «p (с поправкой)»: меньше {} (зеленая ячейка) — результат на новых тиражах трудно объяснить случаем. Это не обещание выигрыша. На графике точки у красных линий — уровень случайной игры.</source>
        <translation>A high place in training promises nothing by itself: of many variants the best almost always look good by chance. What tells about a variant are the check columns and &quot;p (adjusted)&quot;: below {} (a green cell) the result on the new draws is hard to put down to chance. It does not promise winnings. On the chart, points at the red lines are the level of random play.</translation>
    </message>
    <message>
        <source>Среднее совпадений на ставку</source>
        <translation>Average matches per stake</translation>
    </message>
    <message>
        <source>На тиражах обучения</source>
        <translation>On the training draws</translation>
    </message>
    <message>
        <source>На тиражах проверки</source>
        <translation>On the check draws</translation>
    </message>
    <message>
        <source>Варианты</source>
        <translation>Variants</translation>
    </message>
    <message>
        <source>Случайная игра ({})</source>
        <translation>Random play ({})</translation>
    </message>
    <message>
        <source>Проверка = обучение</source>
        <translation>Check = training</translation>
    </message>
    <message>
        <source>{}. {}
обучение {}, проверка {}</source>
        <translation>{}. {}
training {}, check {}</translation>
    </message>
    <message>
        <source>Сценарий тестируется на тиражах обучения, его лучшие варианты — на следующих тиражах, которых отбор не видел. Ставки, рейтинг, сценарий, список комбинаций и смещение не меняются.</source>
        <translation>The script is tested on the training draws, its best variants on the following draws, which the choice never saw. The stakes, the rating, the script, the combination list and the offset do not change.</translation>
    </message>
    <message>
        <source>Количество тиражей, на которых тестируется сценарий и выбираются лучшие варианты (перед тиражами проверки)</source>
        <translation>The number of draws the script is tested on and its best variants are chosen on (before the check draws)</translation>
    </message>
    <message>
        <source>Количество последних тиражей, на которых проверяются выбранные варианты</source>
        <translation>The number of latest draws the chosen variants are checked on</translation>
    </message>
    <message>
        <source>Сколько лучших вариантов рейтинга обучения проверить</source>
        <translation>How many of the best variants of the training rating to check</translation>
    </message>
    <message>
        <source>Столбец рейтинга, по которому выбираются лучшие варианты (по убыванию)</source>
        <translation>The rating column that chooses the best variants (descending)</translation>
    </message>
    <message>
        <source>Тиражей для обучения (N):</source>
        <translation>Training draws (N):</translation>
    </message>
    <message>
        <source>Тиражей для проверки (M):</source>
        <translation>Check draws (M):</translation>
    </message>
    <message>
        <source>Лучших вариантов (K):</source>
        <translation>Best variants (K):</translation>
    </message>
    <message>
        <source>Столбец рейтинга:</source>
        <translation>Rating column:</translation>
    </message>
    <message>
        <source>В архиве мало тиражей.</source>
        <translation>The archive has too few draws.</translation>
    </message>
    <message>
        <source>Обучение: тиражи %1–%2
Проверка: тиражи %3–%4</source>
        <translation>Training: draws %1–%2
Check: draws %3–%4</translation>
    </message>
    <message>
        <source>выбранный в таблице</source>
        <translation>chosen in the table</translation>
    </message>
    <message>
        <source>Выбранный вариант</source>
        <translation>Chosen variant</translation>
    </message>
    <message>
        <source>Сохранить таблицу отчета в CSV-файл</source>
        <translation>Save the report&apos;s table to a CSV file</translation>
    </message>
    <message>
        <source>Сохранить таблицу отчета в книгу Excel (.xlsx)</source>
        <translation>Save the report&apos;s table to an Excel workbook (.xlsx)</translation>
    </message>
    <message>
        <source>Столбцы эффективности: 0 ожидаемые, 1 абсолютная, 2 относительная (по умолчанию как в окне)</source>
        <translation>Efficiency columns: 0 expected, 1 absolute, 2 relative (by default as in the window)</translation>
    </message>
    <message>
        <source>Обучение: {}</source>
        <translation>Training: {}</translation>
    </message>
    <message>
        <source>Проверка: {}</source>
        <translation>Check: {}</translation>
    </message>
    <message>
        <source>Не удалось создать папку данных &quot;{}&quot;: {}</source>
        <translation>Could not create the data folder &quot;{}&quot;: {}</translation>
    </message>
    <message>
        <source>Найдена новая версия программы: &quot;{}&quot;.<byte value="xd"/><byte value="xd"/>Папка программы &quot;{}&quot; содержит и файлы других программ, поэтому обновление в неё не устанавливается: программа ничего в этой папке не записывает и не удаляет.<byte value="xd"/><byte value="xd"/>Пакет обновления: {}</source>
        <translation>A new version of the program was found: &quot;{}&quot;.<byte value="xd"/><byte value="xd"/>The program folder &quot;{}&quot; also holds files of other programs, so the update is not installed there: the program writes and deletes nothing in that folder.<byte value="xd"/><byte value="xd"/>Update package: {}</translation>
    </message>
    <message>
        <source>Папка данных: %1</source>
        <translation>Data folder: %1</translation>
    </message>
    <message>
        <source>Папка данных (по умолчанию $KELMORA_DATA_DIR, папка переносной копии программы или $XDG_DATA_HOME/Kelmora_4r32)</source>
        <translation>Data folder (default: $KELMORA_DATA_DIR, the folder of a portable copy of the program, or $XDG_DATA_HOME/Kelmora_4r32)</translation>
    </message>
    <message>
        <source>Вывести тексты панелей строки состояния 0..2 и папку данных</source>
        <translation>Print the texts of status bar panels 0..2 and the data folder</translation>
    </message>
    <message>
        <source>Папка данных: </source>
        <translation>Data folder: </translation>
    </message>
</context>
</TS>
