// The isotope pattern as a stick plot in SVG: one vertical line per peak at its m/z, as tall as
// its intensity relative to the tallest peak, with the m/z under the sticks and 0 to 100 % beside
// them. The plot is laid out in the pixels the SVG has on the screen, so that its texts keep
// their size on a phone and only the distances between the sticks shrink.
'use strict';

const PatternPlotNamespace = 'http://www.w3.org/2000/svg';

// Room around the plotting area, in pixels at a font size of 11 pixels, and in proportion to
// the plot's font size otherwise: the y axis's title and tick labels on the left, the x axis's
// tick labels and title below, the tallest peak's label above.
const PatternPlotMargin = { left: 50, right: 10, top: 20, bottom: 38 };
const PatternPlotFontSize = 11;
const PatternPlotTickLength = 4;
// The space between a stick's top and its label.
const PatternPlotLabelGap = 3;

function patternPlotElement(parent, name, attributes, text) {
    const element = document.createElementNS(PatternPlotNamespace, name);
    for (const [attribute, value] of Object.entries(attributes)) {
        element.setAttribute(attribute, String(value));
    }
    if (text !== undefined) {
        element.textContent = text;
    }
    parent.appendChild(element);
    return element;
}

// A step between the x axis's ticks of 1, 2 or 5 times a power of ten, the smallest that
// leaves `minimumSpacing` pixels between ticks, and the decimals its labels need.
function patternPlotTickStep(unitsPerPixel, minimumSpacing) {
    const least = unitsPerPixel * minimumSpacing;
    let power = Math.pow(10, Math.floor(Math.log10(least)));
    for (;;) {
        for (const factor of [1, 2, 5]) {
            if (factor * power >= least) {
                const decimals = Math.min(5, Math.max(0, -Math.floor(Math.log10(factor * power) + 1e-9)));
                return { step: factor * power, decimals };
            }
        }
        power *= 10;
    }
}

// Whether two boxes {left, right, top, bottom} share any point.
function patternPlotBoxesMeet(first, second) {
    return first.left <= second.right && second.left <= first.right &&
        first.top <= second.bottom && second.top <= first.bottom;
}

// Draws `peaks` (each {massToCharge, relativeIntensity from 0 to 100, label}, by m/z) into
// `svg`, replacing what it held. `numberText(value, decimals)` writes the axes' numbers as
// the page writes every other number. Peaks are labelled from the tallest down, each where its
// label meets no other label and no stick.
function drawPatternPlot(svg, peaks, numberText) {
    svg.replaceChildren();
    const width = svg.clientWidth;
    const height = svg.clientHeight;
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    if (peaks.length === 0 || width === 0) {
        return;
    }
    const scale = parseFloat(getComputedStyle(svg).fontSize) / PatternPlotFontSize;
    const left = PatternPlotMargin.left * scale;
    const right = width - PatternPlotMargin.right * scale;
    const top = PatternPlotMargin.top * scale;
    const bottom = height - PatternPlotMargin.bottom * scale;
    const tickLength = PatternPlotTickLength * scale;

    // The m/z range with a margin on both sides, so that no stick lies on the frame; at least
    // a unit wide, so that a single peak gets ticks beside it.
    const lightest = peaks[0].massToCharge;
    const heaviest = peaks[peaks.length - 1].massToCharge;
    const margin = Math.max(0.5, (heaviest - lightest) * 0.06);
    const low = lightest - margin;
    const high = heaviest + margin;
    const xOf = (massToCharge) => left + (massToCharge - low) / (high - low) * (right - left);
    const yOf = (percent) => bottom - percent / 100 * (bottom - top);

    const axes = patternPlotElement(svg, 'g', { class: 'axes' });
    // The y axis: 0 to 100 % in quarters, each with a grid line across.
    for (let percent = 0; percent <= 100; percent += 25) {
        const y = yOf(percent);
        patternPlotElement(axes, 'line', { class: 'grid', x1: left, x2: right, y1: y, y2: y });
        patternPlotElement(axes, 'text', { class: 'y-tick-label', x: left - tickLength - 2 * scale,
            y, 'text-anchor': 'end', 'dominant-baseline': 'middle' }, numberText(percent, 0));
    }
    patternPlotElement(axes, 'text', { class: 'axis-title', x: 0, y: 0, 'text-anchor': 'middle',
        'dominant-baseline': 'hanging', transform: `translate(${2 * scale} ${(top + bottom) / 2}) rotate(-90)` },
    'Relative intensity (%)');

    // The x axis: ticks far enough apart for the longest of their labels.
    const widestLabel = numberText(high, 5).length;
    const { step, decimals } = patternPlotTickStep((high - low) / (right - left),
        scale * Math.max(60, 7 * widestLabel + 12));
    patternPlotElement(axes, 'line', { class: 'axis', x1: left, x2: right, y1: bottom, y2: bottom });
    // Ticks at whole multiples of the step, counted rather than added up, so that none drifts.
    for (let multiple = Math.ceil(low / step); multiple * step <= high; ++multiple) {
        const value = multiple * step;
        const x = xOf(value);
        patternPlotElement(axes, 'line', { class: 'axis', x1: x, x2: x, y1: bottom,
            y2: bottom + tickLength });
        patternPlotElement(axes, 'text', { class: 'x-tick-label', x, y: bottom + tickLength + 2 * scale,
            'text-anchor': 'middle', 'dominant-baseline': 'hanging' }, numberText(value, decimals));
    }
    patternPlotElement(axes, 'text', { class: 'axis-title', x: (left + right) / 2, y: height - 2 * scale,
        'text-anchor': 'middle' }, 'm/z');

    const sticks = patternPlotElement(svg, 'g', { class: 'sticks' });
    const stickBoxes = peaks.map((peak) => {
        const x = xOf(peak.massToCharge);
        const y = yOf(peak.relativeIntensity);
        patternPlotElement(sticks, 'line', { class: 'stick', x1: x, x2: x, y1: bottom, y2: y });
        return { x, left: x - 1, right: x + 1, top: y, bottom };
    });

    const labels = patternPlotElement(svg, 'g', { class: 'peak-labels' });
    // A label's box around its anchor, measured once for each length: the digits of the
    // plot's fonts are all as wide, and measuring each of thousands of labels would lay the
    // page out again for each.
    const boxesByLength = new Map();
    const labelBox = (text, x, baseline) => {
        let box = boxesByLength.get(text.length);
        if (!box) {
            const sample = patternPlotElement(labels, 'text', { class: 'peak-label', x: 0, y: 0,
                'text-anchor': 'middle' }, text);
            const measured = sample.getBBox();
            sample.remove();
            box = { left: measured.x, right: measured.x + measured.width, top: measured.y,
                bottom: measured.y + measured.height };
            boxesByLength.set(text.length, box);
        }
        return { left: x + box.left, right: x + box.right, top: baseline + box.top,
            bottom: baseline + box.bottom };
    };
    // Whether a stick other than the `index`th meets `area`: the sticks are in the order of
    // their m/z, so only those beside it within the area's width need a look.
    const meetsStick = (area, index) => {
        for (let other = index - 1; other >= 0 && stickBoxes[other].right >= area.left; --other) {
            if (patternPlotBoxesMeet(area, stickBoxes[other])) {
                return true;
            }
        }
        for (let other = index + 1; other < stickBoxes.length && stickBoxes[other].left <= area.right; ++other) {
            if (patternPlotBoxesMeet(area, stickBoxes[other])) {
                return true;
            }
        }
        return false;
    };
    const placed = [];
    const tallestFirst = peaks.map((peak, index) => index)
        .sort((first, second) => peaks[second].relativeIntensity - peaks[first].relativeIntensity);
    for (const index of tallestFirst) {
        const stick = stickBoxes[index];
        const baseline = stick.top - PatternPlotLabelGap * scale;
        const area = labelBox(peaks[index].label, stick.x, baseline);
        if (area.left >= left && area.right <= width && area.top >= 0 &&
            !placed.some((other) => patternPlotBoxesMeet(area, other)) && !meetsStick(area, index)) {
            placed.push(area);
            patternPlotElement(labels, 'text', { class: 'peak-label', x: stick.x, y: baseline,
                'text-anchor': 'middle' }, peaks[index].label);
        }
    }
}
