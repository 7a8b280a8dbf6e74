import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { TextoDiscord } from './Markdown';
import { PreviaFormulario, PreviaMensagem } from './Previa';

afterEach(cleanup);

// Only these elements may come out of owner or service text.
const PERMITIDOS = new Set([
  'DIV',
  'SPAN',
  'STRONG',
  'EM',
  'U',
  'S',
  'CODE',
  'PRE',
  'BLOCKQUOTE',
  'H1',
  'H2',
  'H3',
  'IMG',
  'SVG',
  'PATH',
  'CIRCLE',
  'RECT',
  'LINE',
  'POLYLINE',
  'POLYGON',
  'ELLIPSE',
  'P',
  'HR',
  'UL',
  'LI',
  'BUTTON',
]);
const ATRIBUTOS = new Set([
  'class',
  'style',
  'title',
  'role',
  'tabindex',
  'aria-label',
  'aria-hidden',
  'aria-pressed',
  'src',
  'alt',
  'width',
  'height',
  'loading',
  'referrerpolicy',
  'data-guia',
  'type',
  'aria-expanded',
  'aria-controls',
  'id',
  // svg drawing
  'xmlns',
  'viewBox',
  'viewbox',
  'fill',
  'stroke',
  'stroke-width',
  'stroke-linecap',
  'stroke-linejoin',
  'd',
  'cx',
  'cy',
  'r',
  'x',
  'y',
  'x1',
  'x2',
  'y1',
  'y2',
  'rx',
  'ry',
  'points',
  'focusable',
]);

function inerte(raiz: Element) {
  for (const el of raiz.querySelectorAll('*')) {
    expect(PERMITIDOS, `elemento ${el.tagName}`).toContain(el.tagName.toUpperCase());
    for (const a of el.getAttributeNames()) {
      expect(ATRIBUTOS, `atributo ${a} em ${el.tagName}`).toContain(a);
      expect(el.getAttribute(a) ?? '').not.toMatch(/^\s*javascript:/i);
    }
    if (el.tagName === 'IMG') expect(el.getAttribute('src')).toMatch(/^https:\/\//);
  }
  expect(raiz.querySelector('a, script, iframe, [href], [onerror]')).toBeNull();
}

describe('markup in any text comes out inert', () => {
  const cargas = [
    '<img src=x onerror=alert(1)>',
    '<script>alert(1)</script>',
    '[clique](javascript:alert(1))',
    '[x](https://ok.exemplo/"><script>)',
    '<:"><img src=x onerror=1>:123456789012345678>',
    '**<b>negrito</b>** `<i>`',
  ];
  it.each(cargas)('text %s', (carga) => {
    const { container } = render(<TextoDiscord texto={`a ${carga} b`} />);
    inerte(container);
    expect(container.textContent).toContain(
      carga.includes('[clique]') ? '[clique](javascript:alert(1))' : 'a ',
    );
  });

  it('a whole preview: labels, names, images and embed fields', () => {
    const { container } = render(
      <PreviaMensagem
        nomeBot="<img src=x onerror=alert(1)>"
        avatar="javascript:alert(1)"
        conteudo={cargas.join('\n')}
        canal="<script>x</script>"
        cartao={{
          texto: '<script>alert(1)</script>',
          miniatura: 'http://a.b/c.png',
          blocos: [
            {
              tipo: 'imagens',
              urls: [
                'javascript:alert(1)',
                'data:image/png;base64,AAAA',
                'https://ok.exemplo/a.png',
              ],
            },
            {
              tipo: 'botoes',
              botoes: [
                {
                  rotulo: '<b onclick=x>oi</b>',
                  emoji: '<img src=x>',
                  estilo_botao: 'link',
                  url: 'javascript:x',
                },
              ],
            },
          ],
          selecao: {
            placeholder: '<i>x</i>',
            opcoes: [{ rotulo: '<svg onload=1>', descricao: '<a href=x>' }],
          },
          rodape: '<script>',
        }}
        embed={{
          titulo: '<h1>t</h1>',
          descricao: '<img src=x>',
          campos: [{ nome: '<x>', valor: '<y>' }],
          imagem: 'javascript:1',
        }}
      />,
    );
    fireEvent.click(screen.getByText('<i>x</i>'));
    inerte(container);
    expect(container.textContent).toContain('<b onclick=x>oi</b>');
    expect(container.textContent).toContain('<svg onload=1>');
    // Only the https gallery image became an image.
    expect([...container.querySelectorAll('img')].map((i) => i.getAttribute('src'))).toEqual([
      'https://ok.exemplo/a.png',
    ]);
  });

  it('a custom emoji with markup in its name is not a token: literal text', () => {
    const { container } = render(<TextoDiscord texto="<:a<b>:123456789012345678>" />);
    expect(container.querySelector('img')).toBeNull();
    expect(container.textContent).toBe('<:a<b>:123456789012345678>');
  });
});

describe('preview texts', () => {
  it('entry head, APP tag, time, channel window', () => {
    render(<PreviaMensagem nomeBot="loja" conteudo="oi" canal="vendas" />);
    expect(screen.getByText('APP')).toBeTruthy();
    expect(screen.getByText(/^Hoje às \d{2}:\d{2}$/)).toBeTruthy();
    expect(screen.getByText('L')).toBeTruthy();
    expect(screen.getByText('vendas', { exact: false }).textContent).toBe('# vendas');
  });

  it('empty card sentence; default stripes; "Botão" for a blank label; buttons only without card', () => {
    const { container, rerender } = render(
      <PreviaMensagem nomeBot="b" cartao={{}} botoes={[{ rotulo: 'fora' }]} />,
    );
    expect(screen.getByText('Cartão vazio — escreva o texto ou adicione um bloco.')).toBeTruthy();
    expect(container.querySelector<HTMLElement>('.dc-cartao')?.style.borderLeftColor).toMatch(
      /#4cc9f0|rgb\(76, 201, 240\)/,
    );
    expect(screen.queryByText('fora')).toBeNull();
    rerender(
      <PreviaMensagem
        nomeBot="b"
        embed={{ titulo: 't' }}
        botoes={[{ rotulo: ' ', emoji: '🔥' }]}
      />,
    );
    expect(container.querySelector<HTMLElement>('.dc-embed')?.style.borderLeftColor).toMatch(
      /#1e1f22|rgb\(30, 31, 34\)/,
    );
    expect(container.querySelector('.dc-botao')?.textContent).toBe('🔥 Botão');
  });

  it('"none" emoji on a button shows nothing; variables highlighted as written; mentions', () => {
    const { container } = render(
      <PreviaMensagem
        nomeBot="b"
        conteudo="Olá {usuario}, <@&1> <#2>"
        botoes={[{ rotulo: 'A', emoji: 'NONE' }]}
      />,
    );
    expect(container.querySelector('.dc-botao')?.textContent).toBe('A');
    expect(container.querySelector('.md-variavel')?.textContent).toBe('{usuario}');
    expect([...container.querySelectorAll('.md-mencao')].map((m) => m.textContent)).toEqual([
      '@cargo',
      '#canal',
    ]);
  });

  it('select options arrive 25 ms apart up to the eighth', () => {
    const opcoes = Array.from({ length: 10 }, (_, i) => ({ rotulo: `op ${i}` }));
    const { container } = render(
      <PreviaMensagem
        nomeBot="b"
        cartao={{ texto: 'x', selecao: { placeholder: 'Escolha', opcoes } }}
      />,
    );
    fireEvent.click(screen.getByText('Escolha'));
    const atrasos = [...container.querySelectorAll<HTMLElement>('.dc-opcao')].map(
      (o) => o.style.animationDelay,
    );
    expect(atrasos).toEqual([
      '25ms',
      '50ms',
      '75ms',
      '100ms',
      '125ms',
      '150ms',
      '175ms',
      '200ms',
      '200ms',
      '200ms',
    ]);
  });

  it('list levels indent 18 px per level; blank line 1.3 em', () => {
    const { container } = render(<TextoDiscord texto={'- a\n\n    - b'} />);
    const itens = [...container.querySelectorAll<HTMLElement>('.md-item')].map(
      (i) => i.style.paddingLeft,
    );
    expect(itens).toEqual(['18px', '54px']);
    expect(container.querySelector<HTMLElement>('.md-vazia')?.style.height).toBe('1.3em');
  });

  it.each<[string, (string | null)[]]>([
    ['- a\n* b', [null, null]],
    ['1. a\n12. b\n- c', ['1.', '12.', null]],
  ])(
    'list markers: bullets use the style sheet default, numbers ride along (%j)',
    (texto, marcas) => {
      const { container } = render(<TextoDiscord texto={texto} />);
      expect(
        [...container.querySelectorAll('.md-item')].map((i) => i.getAttribute('data-marcador')),
      ).toEqual(marcas);
    },
  );

  it('pop-up form: title, required marks, hints, buttons', () => {
    render(
      <PreviaFormulario
        nomeBot="b"
        titulo="Seu pedido"
        campos={[{ rotulo: 'Nick', dica: 'Seu nick' }]}
      />,
    );
    expect(screen.getByText('Seu pedido')).toBeTruthy();
    expect(screen.getByText('Nick').textContent).toBe('Nick *');
    expect(screen.getByText('Seu nick')).toBeTruthy();
    expect(screen.getByText('Cancelar')).toBeTruthy();
    expect(screen.getByText('Enviar')).toBeTruthy();
  });
});
