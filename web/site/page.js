// The window's compute action and events, on the formula library compiled to WebAssembly
// (zephrane-module.js). Nothing is stored and nothing is sent: the page only reads its own
// fields and writes its own elements.
'use strict';

(function () {
    const programWindow = document.querySelector('main');
    const formulaField = document.getElementById('formula');
    const resultField = document.getElementById('result');
    const computeButton = document.getElementById('compute');
    const decimalsGroup = document.getElementById('decimals');
    const statusBar = document.getElementById('status');
    const outcomeNotice = document.getElementById('outcome-notice');
    const compositionTable = document.getElementById('composition');
    const exactMasses = document.getElementById('exact-masses');
    const monoisotopicMass = document.getElementById('monoisotopic-mass');
    const monoisotopicMassValue = document.getElementById('monoisotopic-mass-value');
    const exactMassProblem = document.getElementById('exact-mass-problem');
    const ionsTable = document.getElementById('ions');
    const isotopePattern = document.getElementById('isotope-pattern');
    const patternResolution = document.getElementById('pattern-resolution');
    const patternProblem = document.getElementById('pattern-problem');
    const patternPeaksView = document.getElementById('pattern-peaks-view');
    const patternPlot = document.getElementById('pattern-plot');
    const patternMixture = document.getElementById('pattern-mixture');
    const patternTable = document.getElementById('pattern-peaks');
    const banner = statusBar.textContent;
    const encoder = new TextEncoder();

    // The first character of the decimal symbol of the browser's language, or the full stop
    // when it has none outside ASCII: the rule the desktop program applies to the user's
    // regional settings. Read once, so that results do not change while the page is open.
    function userDecimalSymbol() {
        const decimal = new Intl.NumberFormat().formatToParts(1.5)
            .find((part) => part.type === 'decimal');
        const symbol = decimal ? decimal.value.charAt(0) : '';
        return symbol !== '' && symbol.charCodeAt(0) < 0x80 ? symbol : '.';
    }
    const decimalSymbol = userDecimalSymbol();

    let library = null;
    // A compute action asked for while the module was still loading runs once it is there.
    let computeWhenLoaded = false;

    function text(pointer) {
        return library.UTF8ToString(pointer);
    }

    function selectedDecimals() {
        return Number(decimalsGroup.querySelector('input:checked').value);
    }

    function showStatus(words, look) {
        statusBar.textContent = words;
        statusBar.className = 'status ' + look;
    }

    // Fills the body of `table` with `rows` rows of `columns` cells, the first of each a row
    // header, their texts from cellText(row, column); hides the table when it has no rows.
    function fillTable(table, rows, columns, cellText) {
        const body = table.tBodies[0];
        body.replaceChildren();
        for (let row = 0; row < rows; ++row) {
            const line = body.insertRow();
            for (let column = 0; column < columns; ++column) {
                const cell = document.createElement(column === 0 ? 'th' : 'td');
                if (column === 0) {
                    cell.scope = 'row';
                }
                cell.textContent = cellText(row, column);
                line.appendChild(cell);
            }
        }
        table.hidden = rows === 0;
    }

    function showComposition() {
        fillTable(compositionTable, library._PageCompositionSize(), 4,
            (row, column) => text(library._PageCompositionCell(row, column)));
    }

    // The monoisotopic mass and the ions' m/z, or why there are none; shown with the
    // composition, as they say no more than it where it is empty.
    function showExactMasses() {
        const problem = text(library._PageExactMassProblem());
        monoisotopicMassValue.textContent = text(library._PageMonoisotopicMassText());
        monoisotopicMass.hidden = problem !== '';
        exactMassProblem.textContent = problem;
        exactMassProblem.hidden = problem === '';
        fillTable(ionsTable, library._PageIonCount(), 2, (row, column) =>
            text(column === 0 ? library._PageIonName(row) : library._PageIonMassToChargeText(row)));
        exactMasses.hidden = compositionTable.hidden;
    }

    // The peaks of the last computation, which the plot is drawn from again when its width
    // changes.
    let patternPeaks = [];

    function drawPattern() {
        drawPatternPlot(patternPlot, patternPeaks, (value, decimals) =>
            text(library._PageNumberText(value, decimals, decimalSymbol.charCodeAt(0))));
    }

    // The isotope pattern as a plot and a table, or why there is none; shown with the
    // composition, as the exact masses are.
    function showIsotopePattern() {
        const problem = text(library._PagePatternProblem());
        patternProblem.textContent = problem;
        patternProblem.hidden = problem === '';
        patternMixture.textContent = text(library._PagePatternMixtureNote());
        patternMixture.hidden = patternMixture.textContent === '';
        const count = library._PagePatternPeakCount();
        patternPeaks = [];
        for (let row = 0; row < count; ++row) {
            patternPeaks.push({
                massToCharge: library._PagePatternMassToCharge(row),
                relativeIntensity: library._PagePatternRelativeIntensity(row),
                label: text(library._PagePatternCell(row, 0)),
                // JavaScript's own text of a number is the shortest that reads back to it:
                // every digit that tells the probability apart, for copying.
                probability: String(library._PagePatternProbability(row)).replace('.', decimalSymbol),
            });
        }
        fillTable(patternTable, count, 3, (row, column) => (column === 2
            ? patternPeaks[row].probability : text(library._PagePatternCell(row, column))));
        patternPeaksView.hidden = count === 0;
        isotopePattern.hidden = compositionTable.hidden;
        // Drawn once shown, as the plot takes the width it is given.
        drawPattern();
    }

    // Selects the character at `column` (from 1, in characters as the library counts them:
    // code points), or puts the caret at the end for a column past the last character.
    function selectCharacterAt(field, column) {
        let index = 0;
        let count = 1;
        for (const character of field.value) {
            if (count === column) {
                field.setSelectionRange(index, index + character.length);
                return;
            }
            index += character.length;
            ++count;
        }
        field.setSelectionRange(index, index);
    }

    // A new text each time, so that a screen reader hears the same words said again.
    function announce(words) {
        outcomeNotice.replaceChildren(document.createTextNode(words));
    }

    // Evaluates the formula field and shows the weight with the chosen decimals, or "?" and
    // the reason of the error, which it announces once. Returns whether the formula failed.
    function computeWeight() {
        const bytes = encoder.encode(formulaField.value);
        library.HEAPU8.set(bytes, library._PageFormulaBuffer(bytes.length));
        const failed = library._PageEvaluate(selectedDecimals(), decimalSymbol.charCodeAt(0)) !== 0;
        if (!failed) {
            resultField.value = text(library._PageWeightText());
            showStatus(banner, 'status-weight');
            announce(resultField.getAttribute('aria-label') + ' ' + resultField.value);
        } else {
            resultField.value = '?';
            showStatus(text(library._PageErrorText()), 'status-error');
            selectCharacterAt(formulaField, library._PageErrorColumn());
            announce(statusBar.textContent);
        }
        // Empty, and so hidden, after an error.
        showComposition();
        showExactMasses();
        showIsotopePattern();
        // A result wider than the field shows its leading digits, not its last ones.
        resultField.setSelectionRange(0, 0);
        resultField.scrollLeft = 0;
        return failed;
    }

    function requestComputation() {
        if (library) {
            computeWeight();
        } else {
            computeWhenLoaded = true;
        }
    }

    computeButton.addEventListener('click', requestComputation);

    // Enter computes; then the field selects its whole text, or after an error the character
    // where the formula went wrong.
    formulaField.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.isComposing) {
            return;
        }
        event.preventDefault();
        if (!library) {
            computeWhenLoaded = true;
            return;
        }
        if (!computeWeight()) {
            formulaField.select();
        }
    });

    resultField.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            resultField.select();
        }
    });

    // Leaving the field for another control of the page computes; leaving the page (another
    // window or tab) is not the end of an edit.
    formulaField.addEventListener('focusout', (event) => {
        if (event.relatedTarget && document.body.contains(event.relatedTarget)) {
            requestComputation();
        }
    });

    // A phone turned, or a window resized: the plot takes its new width.
    let plotWidth = 0;
    new ResizeObserver(() => {
        if (library && patternPlot.clientWidth !== plotWidth) {
            plotWidth = patternPlot.clientWidth;
            drawPattern();
        }
    }).observe(patternPlot);

    // Another resolving power: the pattern of the same formula again, and nothing else.
    patternResolution.addEventListener('change', () => {
        library._PageSetResolvingPower(Number(patternResolution.value));
        showIsotopePattern();
    });

    formulaField.focus();
    formulaField.select();

    // The window is busy until its module has loaded.
    ZephraneModule().then((loaded) => {
        library = loaded;
        library._PageSetResolvingPower(Number(patternResolution.value));
        programWindow.removeAttribute('aria-busy');
        if (computeWhenLoaded) {
            computeWeight();
        }
    });
})();
